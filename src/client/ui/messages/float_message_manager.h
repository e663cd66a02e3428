#pragma once
// Floating messages (toasts): a short text on a plate near the top of the UI that rises and fades out over
// 3 s. Two pools of eight toasts, one per look ("GUI/UIPrefabs/Label_floatMessage" and
// "..._type2"), each toast under its own holder below GameConst's floating-message root; a newer toast
// pushes the older ones of its column up by 30 units, and when a pool is empty the oldest toast on screen
// is taken back. The last eight texts of each kind are kept. Nothing shows before the scripts' Init has
// loaded the templates. Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/tasks/task.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class FloatMessageManager {
 public:
  using ObjectList = std::shared_ptr<std::vector<std::shared_ptr<engine::SceneObject>>>;
  using TextList = std::shared_ptr<std::vector<std::string>>;

  static constexpr uint32_t MaxMessage = 8;
  static inline const std::string kTemplate = "GUI/UIPrefabs/Label_floatMessage";
  static inline const std::string kTemplateType2 = "GUI/UIPrefabs/Label_floatMessage_type2";
  // A returning toast of this name belongs to the second pool.
  static inline const std::string kType2CloneName = "Label_floatMessage_type2(Clone)";

  FloatMessageManager() = default;
  FloatMessageManager(const FloatMessageManager&) = delete;
  FloatMessageManager& operator=(const FloatMessageManager&) = delete;

  // Made on first use; loads nothing.
  static FloatMessageManager& getInstance();
  static void ResetStatics();

  // Creates the lists and starts loading the templates on the common task host; nothing when initialised.
  void Init();
  engine::Task LoadFloatMessage();
  void AddMessage(const std::string& message, bool type2);
  // A type-1 toast at `parent` (its world position, then `posOffest` in its own space).
  void addMessage(const std::string& message, const std::shared_ptr<engine::Transform>& parent,
                  engine::Vector3 posOffest);
  // Back into its pool (local position 0, inactive) and off the shown list.
  void clearFloatMessage(const std::shared_ptr<engine::SceneObject>& fmObj);
  // Destroys the root with every toast and forgets the initialisation.
  void Clear();

  const ObjectList& CurrentShowObj() const { return currentShowObj; }
  bool isInited() const { return isInited_; }

  // Absent until Init.
  ObjectList FloatMessageObjFactory;
  ObjectList FloatMessageObjFactory_Type_2;
  ObjectList currentShowObj;
  ObjectList currentShowObj_type2;
  TextList arr_message;
  TextList arr_message_type2;

  // Offset and anchor of the next toast.
  static inline engine::Vector3 _localPos;
  static inline std::shared_ptr<engine::Transform> _parent;

 private:
  void Show(const std::string& message, bool type2);
  void MakeToasts(const std::shared_ptr<engine::SceneObject>& prefab, const char* holderName, const ObjectList& pool);

  static inline std::unique_ptr<FloatMessageManager> instance;
  bool isInited_ = false;
  // The loading task holds it weakly: a manager gone meanwhile is not touched.
  std::shared_ptr<FloatMessageManager*> self_ = std::make_shared<FloatMessageManager*>(this);
};
