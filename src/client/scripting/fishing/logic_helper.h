#pragma once
// The fishing game's hot paths, native for speed and called by the scripts with object ids: placing a net
// effect where a bullet lands (with a cap of live nets per seat), testing a bullet point against a fish's
// rectangle in the screen plane, and finding a fish model's rotation nodes. Main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class SceneObject;
}  // namespace engine

namespace CS {

class LogicHelper {
 public:
  // How long a net stays on its seat's list and out of the pool, in seconds.
  static constexpr float kNetLifetime = 0.5f;

  // Places net effect goID for seat chairID under transform parentID (the scene root when there is none) at
  // world position p with world Euler angles e (degrees) and scale 1. When the seat already has maxBullet
  // nets, its oldest goes back to the pool at once. The net leaves the seat's list and returns to the pool
  // (kept active, parked) after kNetLifetime. Nothing for a missing effect.
  static void LoadNetEfxLogic1(int32_t goID, int32_t parentID, uint32_t chairID, uint32_t maxBullet, float pX, float pY,
                               float pZ, float eX, float eY, float eZ);

  // 1 when the bullet point lies in the fish's rectangle, edges included, else 0 (and 0 for a missing fish).
  // The rectangle is length × width scaled by ratio / 500, grown by area on both sides when area is positive,
  // centred on the transform's world position, its length along the world right axis and its width along
  // the world up axis. Only x and y count.
  static int32_t BulletHitFish(float bulletPosX, float bulletPosY, float bulletPosZ, int32_t transID, float length,
                               float width, float area, float ratio);

  // BulletHitFish for the scripts' fast entry, which calls it through the FFI: the same answer, or -1 where
  // BulletHitFish raises (an id outside the registry), so the entry can hand the call to the checked one.
  static int32_t BulletHitFishUnchecked(float bulletPosX, float bulletPosY, float bulletPosZ, int32_t transID,
                                        float length, float width, float area, float ratio) noexcept;

  // Whether the object has the descendants "fish/rot_x", "fish/rot_y", "fish/rot_z" and "fish/mdir"; all
  // false for a missing object.
  static void ProcessFishRotXYZ(int32_t transformID, bool& rotX, bool& rotY, bool& rotZ, bool& mdr);

  // Each seat's live nets, oldest first.
  static inline std::unordered_map<uint32_t, std::vector<std::shared_ptr<engine::SceneObject>>> dicNetEfx;

  static void ResetStatics() { dicNetEfx.clear(); }
};

}  // namespace CS
