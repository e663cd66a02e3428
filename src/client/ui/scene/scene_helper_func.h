#pragma once
// The scene, geometry, screen and widget family of the scripts' helper library (reached as
// OstavEngineHelperFunc): placing, activating, destroying and relayering scene objects; vectors, segments
// and quadrilaterals in a plane; projecting onto the UI and screenshots; sprite, label-colour and texture
// helpers; the card flip; the cannon clamp; and the generic component look-ups. Main thread. A missing
// object (absent or destroyed) is guarded only where a comment says so.

#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/tasks/task.h"

namespace engine {
class Camera;
class Texture2D;
}  // namespace engine

namespace widgets {
class Label;
class Sprite;
class Widget;
}  // namespace widgets

namespace TemplatePlugins::Utility {

class SceneHelperFunc {
 public:
  using TransformPtr = std::shared_ptr<engine::Transform>;
  using GameObjectPtr = std::shared_ptr<engine::SceneObject>;

  // Half-width in degrees of the allowed cannon rotation.
  static inline float angleLimit = 90;
  // The notched-screen answer: -1 not asked yet, 0 no, 1 yes.
  static inline int32_t __isIphoneX = -1;

  // --- Scene graph (scene_helper_func.cpp).

  // Missing child: nothing. Otherwise under parent at local position 0, scale 1 and no rotation.
  static void AddChild(const TransformPtr& parent, const TransformPtr& child);
  // Missing child: nothing. Otherwise under parent at local position 0; scale and rotation stay.
  static void AddChildNoChangeScale(const TransformPtr& parent, const TransformPtr& child);
  // Missing obj: nothing. Otherwise detached at once and destroyed at the end of the frame (or `time` later).
  static void Destroy(const GameObjectPtr& obj);
  static void Destroy(const GameObjectPtr& obj, float time);
  // Missing go: nothing. Sets the own active flag only when it differs.
  static void SetActive(const GameObjectPtr& go, bool active);
  static void InitTransform(const TransformPtr& trans_);
  // Destroys every child's object at the end of the frame; always true.
  static bool DestroyChildren(const TransformPtr& obj);
  // Removes every child but `except`: detached and destroyed at the end of the frame.
  static void DestroyChildren(const TransformPtr& t, const TransformPtr& except);
  // The object's layer for it and its active descendants (all descendants with the second form).
  static void SynchLayer2Child(const GameObjectPtr& parent);
  static void SynchLayer2ChildInActive(const GameObjectPtr& parent);
  // "Root/Child/": every name from the root down, each followed by "/"; "" for a missing transform.
  static std::string GetHierarchyDir(const TransformPtr& _trans);
  // The last "/" piece of path, or the whole path when that piece is empty.
  static std::string GetFinalName(const std::string& path);

  // --- Vectors and plane geometry (scene_helper_geometry.cpp). Degrees unless said otherwise.

  static engine::Vector3 VectorRotateY(float angle);
  static engine::Vector3 VectorRotateZ(float angle);
  static engine::Vector3 VectorRotateY(engine::Vector3 vector, float angle);
  static engine::Vector3 VectorRotateZ(engine::Vector3 vector, float angle);
  // One step of wrapping only: -400 gives -40.
  static float NormalizeAngle(float angle);
  // Angle in radians; the axis is used as given (not normalised).
  static engine::Vector3 RotateAngleAxis(engine::Vector3 OldV, float Angle, engine::Vector3 Axis);
  // The line through p1 and p2 in the XZ plane, evaluated at center: 0 on the line, the sign tells the side.
  static float EvaluatePointToLine(engine::Vector3 center, engine::Vector3 p1, engine::Vector3 p2);
  static float CrossProduct(engine::Vector3 p1, engine::Vector3 p2);
  static float Multiply(engine::Vector3 p1, engine::Vector3 p2, engine::Vector3 p0);
  // Whether the segments meet in the XY plane; touching counts.
  static bool CheckCross(engine::Vector3 sp1, engine::Vector3 ep1, engine::Vector3 sp2, engine::Vector3 ep2);
  // Whether the ray from start along dir meets an edge of the quadrilateral rp1-rp2-rp3-rp4 (XY plane).
  static bool LineCrossRect(engine::Vector3 start, engine::Vector3 dir, engine::Vector3 rp1, engine::Vector3 rp2,
                            engine::Vector3 rp3, engine::Vector3 rp4);
  // Whether mp lies inside or on the quadrilateral mp1-mp2-mp3-mp4 (corners in order, XY plane).
  static bool IsContain(engine::Vector3 mp1, engine::Vector3 mp2, engine::Vector3 mp3, engine::Vector3 mp4,
                        engine::Vector3 mp);

  // --- Screen and textures (scene_helper_screen.cpp).

  // The scene point through GameConst's main camera onto the UI camera's plane (z = 0); (0,0,0) without
  // either camera.
  static engine::Vector3 WorldToGlivPoint(engine::Vector3 point);
  // Missing camera: false. Otherwise whether the projected point lies on the screen, edges included; the
  // depth is not looked at.
  static bool IsInScreen(engine::Vector3 pos, const std::shared_ptr<engine::Camera>& camera);
  // Writes the screen as "<yyyyMMddHHmmss>.png" into the data folder and, 3 s of game time later, hands the
  // file to the device bridge when it exists.
  static void ScreenShot();
  static std::shared_ptr<engine::Texture2D> CaptureScreenTexture(int32_t offsetX, int32_t offsetY, int32_t width,
                                                                 int32_t height);
  // Draws cover over base at the anchor (from the bottom left; from the top when achorPosType is 0); every
  // cover pixel with alpha above 0 replaces the base pixel. False, base unchanged, when it does not fit.
  static bool CombineTextures(const std::shared_ptr<engine::Texture2D>& baseTex,
                              const std::shared_ptr<engine::Texture2D>& coverTex, engine::Vector2 achorPos,
                              int32_t achorPosType);

  // --- Widgets (scene_helper_widgets.cpp).

  // Missing widget: nothing.
  static void ChangeSprite(const std::shared_ptr<widgets::Sprite>& _Sprite, const std::string& _spritename);
  static void ChangeSprite(const std::shared_ptr<widgets::Sprite>& _Sprite, const std::string& _spritename,
                           bool makePerfectSize);
  // Missing widget: logs the sprite name as an error. Otherwise depth 111, then ChangeSprite.
  static void ChangeBackSprite(const std::shared_ptr<widgets::Sprite>& _Sprite, const std::string& _spritename,
                               bool makePerfectSize);
  static void SetDefaltSprite(const std::shared_ptr<widgets::Sprite>& _spritee, const std::string& _spritename);
  // Missing label: nothing. Each text that is six hex digits once "#" and " " are gone sets its colour.
  static void Sixteen2RGB(const std::shared_ptr<widgets::Label>& label, const std::optional<std::string>& color,
                          const std::optional<std::string>& gradientTop,
                          const std::optional<std::string>& gradientBottom,
                          const std::optional<std::string>& effectColor);
  // Narrows the card to 1 % of its width in 0.25 s, swaps the faces "Back" and "Front", and widens it back.
  static void RollCard(const GameObjectPtr& _cell);
  // The web image (through the image cache) as the widget's main texture, on the common task host.
  static void LoadWebTexture(const std::shared_ptr<widgets::Widget>& ui, const std::optional<std::string>& url);

  // --- Game and device (scene_helper_func.cpp).

  static void LimitPaoRotation(const TransformPtr& myPao);
  // Asks the device bridge once.
  static bool isIphoneX();
  static void doGetForumUrl();
  static void StopCommonsCoroutine();
  static std::string GetStackTrace();

  // --- Generic component operations (not visible to the scripts).

  template <typename T>
  static std::shared_ptr<T> AddComponent(const GameObjectPtr& go) {
    return go->AddComponent<T>();
  }
  template <typename T>
  static std::shared_ptr<T> GetComponent(const GameObjectPtr& go, bool autoAdd) {
    if (!engine::Alive(go)) return nullptr;
    auto component = go->GetComponent<T>();
    if (!component && autoAdd) component = AddComponent<T>(go);
    return component;
  }
  // Missing trans: none. The T on trans ("" path) or on the descendant the "a/b" path names.
  template <typename T>
  static std::shared_ptr<T> Find(const TransformPtr& trans, std::string_view path) {
    if (!engine::Alive(trans)) return nullptr;
    if (path.empty()) return trans->gameObject()->GetComponent<T>();
    auto found = trans->Find(path);
    return found ? found->gameObject()->GetComponent<T>() : nullptr;
  }
  template <typename T>
  static std::shared_ptr<T> GetComponentInChildren(const GameObjectPtr& go) {
    return go->GetComponentInChildren<T>();
  }
  template <typename T>
  static std::vector<std::shared_ptr<T>> GetComponentsInChildren(const GameObjectPtr& go) {
    return go->GetComponentsInChildren<T>();
  }
  template <typename T>
  static void RemoveComponent(const GameObjectPtr& go) {
    if (!engine::Alive(go)) return;
    if (auto component = go->GetComponent<T>()) DestroyObject(component);
  }
  // n random transpositions (not a uniform permutation).
  template <typename T>
  static void Shuffle(std::vector<T>& _list) {
    const size_t n = _list.size();
    if (n == 0) return;
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<size_t> index(0, n - 1);
    for (size_t round = 0; round < n; ++round) {
      const size_t i = index(random);
      const size_t j = index(random);
      if (i != j) std::swap(_list[i], _list[j]);
    }
  }

  static void ResetStatics() {
    angleLimit = 90;
    __isIphoneX = -1;
  }

 private:
  static void DestroyObject(const std::shared_ptr<engine::Object>& object, float delay = 0);
  static engine::Task sendScreenshot(std::string filePath, std::string fileName);
};

}  // namespace TemplatePlugins::Utility
