#include "client/scripting/fishing/logic_helper.h"

#include <algorithm>

#include "client/core/scheduler/invoker.h"
#include "client/resources/pool/game_object_pool.h"
#include "client/scripting/object_ids/object_id_manager.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace CS {

namespace {

using engine::Vector2;
using engine::Vector3;

void LeaveSeat(uint32_t chairID, const std::weak_ptr<engine::SceneObject>& net) {
  const auto seat = LogicHelper::dicNetEfx.find(chairID);
  const auto object = net.lock();
  if (seat == LogicHelper::dicNetEfx.end() || !object) return;
  auto& nets = seat->second;
  const auto at = std::find(nets.begin(), nets.end(), object);
  if (at != nets.end()) nets.erase(at);
}

// A release with no delay happens within the call: the pool would otherwise hide the net only at the
// next frame's delayed calls, after the seat already counts it as gone. Its pending delayed release is
// cancelled, as any new release of the pool cancels the one before.
void ReleaseNow(const std::shared_ptr<engine::SceneObject>& net) {
  if (!engine::Alive(net)) return;
  auto& pool = GameObjectPool::Instance();
  pool.GetUserFlag(net)->CancelInvoke();
  pool.SetUserFlag(net, false, -1, true);
}

}  // namespace

void LogicHelper::LoadNetEfxLogic1(int32_t goID, int32_t parentID, uint32_t chairID, uint32_t maxBullet, float pX,
                                   float pY, float pZ, float eX, float eY, float eZ) {
  auto& ids = ObjectIDManager::Isntance();
  const auto net = ids.GetObject<engine::SceneObject>(goID);
  const auto parent = ids.GetObject<engine::Transform>(parentID);
  if (!engine::Alive(net)) return;

  auto& nets = dicNetEfx[chairID];
  if (!nets.empty() && nets.size() >= maxBullet) {
    const auto oldest = nets.front();
    nets.erase(nets.begin());
    ReleaseNow(oldest);
  }
  nets.push_back(net);
  Invoker::Instance()->Invoke([chairID, weak = std::weak_ptr<engine::SceneObject>(net)] { LeaveSeat(chairID, weak); },
                              kNetLifetime);

  const auto& transform = net->transform();
  transform->SetParent(engine::Alive(parent) ? parent : nullptr);
  transform->set_localScale(Vector3::one());
  transform->set_position({pX, pY, pZ});
  transform->set_rotation(engine::Quaternion::Euler(eX, eY, eZ));
  GameObjectPool::Instance().SetUserFlag(net, false, kNetLifetime, true);
}

int32_t LogicHelper::BulletHitFish(float bulletPosX, float bulletPosY, float bulletPosZ, int32_t transID, float length,
                                   float width, float area, float ratio) {
  (void)bulletPosZ;  // the test is made in the screen plane
  // Looked at, not held: nothing in the test can destroy the fish.
  const engine::Transform* fish = ObjectIDManager::Isntance().Peek<engine::Transform>(transID);
  if (!engine::Alive(fish)) return 0;
  const float scale = ratio / 500;
  float w = scale * width;
  float l = scale * length;
  if (area > 0) {
    w += area;
    l += area;
  }
  Vector3 position;
  engine::Quaternion q;
  fish->GetPositionAndRotation(position, q);
  // The world right and up axes in the screen plane: the rotation applied to x and to y.
  const Vector2 right(1 - 2 * (q.y * q.y + q.z * q.z), 2 * (q.x * q.y + q.w * q.z));
  const Vector2 up(2 * (q.x * q.y - q.w * q.z), 1 - 2 * (q.x * q.x + q.z * q.z));
  // Corners in order round the rectangle: L runs along the right axis, W along the up axis.
  const Vector2 q1 = Vector2(position.x, position.y) + up * (w / 2) - right * (l / 2);
  const Vector2 q2 = q1 + right * l;
  const Vector2 q3 = q2 - up * w;
  const Vector2 q4 = q3 - right * l;
  return engine::QuadContains(q1, q2, q3, q4, {bulletPosX, bulletPosY}) ? 1 : 0;
}

int32_t LogicHelper::BulletHitFishUnchecked(float bulletPosX, float bulletPosY, float bulletPosZ, int32_t transID,
                                            float length, float width, float area, float ratio) noexcept {
  try {
    return BulletHitFish(bulletPosX, bulletPosY, bulletPosZ, transID, length, width, area, ratio);
  } catch (...) {
    return -1;
  }
}

void LogicHelper::ProcessFishRotXYZ(int32_t transformID, bool& rotX, bool& rotY, bool& rotZ, bool& mdr) {
  rotX = rotY = rotZ = mdr = false;
  const auto fish = ObjectIDManager::Isntance().GetObject<engine::Transform>(transformID);
  if (!engine::Alive(fish)) return;
  rotX = fish->Find("fish/rot_x") != nullptr;
  rotY = fish->Find("fish/rot_y") != nullptr;
  rotZ = fish->Find("fish/rot_z") != nullptr;
  mdr = fish->Find("fish/mdir") != nullptr;
}

}  // namespace CS
