/*
 * Shows short texts by recycling objects built in advance. Init creates the lists and starts the
 * coroutine that fills both pools; Show moves a toast from its pool to the shown list, and
 * clearFloatMessage, called by the view when a tween ends, moves it back. The two add methods hand
 * the placement to Show through the statics _localPos and _parent, so these must be set right
 * before it runs. Shown lists run from oldest to newest, which is why the front one is recalled
 * when a pool is empty.
 */
#include "client/ui/messages/float_message_manager.h"

#include <algorithm>

#include "client/core/config/game_const.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/resources/manager/load_resource_hook.h"
#include "client/ui/messages/float_message_view.h"
#include "client/ui/scene/scene_helper_func.h"
#include "engine/assets/template_builder.h"
#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "widgets/tweens/value_tweens.h"

namespace {

using TemplatePlugins::Utility::SceneHelperFunc;
using ObjectPtr = std::shared_ptr<engine::SceneObject>;

constexpr float kStackStep = 30;
constexpr engine::Vector3 kType1Place{0, 100, 0};

template <typename T>
void Erase(std::vector<T>& list, const T& item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it != list.end()) list.erase(it);
}

template <typename T>
bool IsListed(const std::vector<T>& list, const T& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The history is null until Init, so earlier texts are not recorded. At eight entries the front
// goes first: after m1 to m9 the list holds m2 to m9.
void Remember(const FloatMessageManager::TextList& history, const std::string& message) {
  if (!history) return;
  if (history->size() >= FloatMessageManager::MaxMessage) history->erase(history->begin());
  history->push_back(message);
}

// Stops the motion of a toast recalled early. Either tween may be absent, since the view makes
// them on first use.
void DisableTweens(engine::SceneObject& toast) {
  if (auto position = toast.GetComponent<widgets::TweenPosition>()) position->set_enabled(false);
  if (auto alpha = toast.GetComponent<widgets::TweenAlpha>()) alpha->set_enabled(false);
}

}  // namespace

FloatMessageManager& FloatMessageManager::getInstance() {
  if (!instance) instance = std::make_unique<FloatMessageManager>();
  return *instance;
}

void FloatMessageManager::ResetStatics() {
  // This also releases self_, so a load still waiting finds its weak pointer expired and stops.
  instance.reset();
  _localPos = engine::Vector3::zero();
  _parent.reset();
}

void FloatMessageManager::Init() {
  if (isInited_) return;
  using List = std::vector<ObjectPtr>;
  currentShowObj = std::make_shared<List>();
  currentShowObj_type2 = std::make_shared<List>();
  FloatMessageObjFactory = std::make_shared<List>();
  FloatMessageObjFactory_Type_2 = std::make_shared<List>();
  arr_message = std::make_shared<std::vector<std::string>>();
  arr_message_type2 = std::make_shared<std::vector<std::string>>();
  // Set before the load starts: a second Init returns early, and the coroutine finds the flag it
  // checks after its waits. Until the load ends the pools exist but are empty, so Show displays
  // nothing.
  isInited_ = true;
  CommonsTaskHosts::StartCoroutine(LoadFloatMessage());
}

engine::Task FloatMessageManager::LoadFloatMessage() {
  // Taken before the first wait, while the manager is certainly there; after the waits no member
  // may be used until the lock succeeds.
  std::weak_ptr<FloatMessageManager*> self = self_;
  auto first = std::make_shared<CoroutineParam>();
  co_await LoadResourceHook::LoadResource(kTemplate, first, false, true, false, true, ".prefab");
  auto second = std::make_shared<CoroutineParam>();
  co_await LoadResourceHook::LoadResource(kTemplateType2, second, false, true, false, true, ".prefab");
  // The manager may be gone, or cleared, by now.
  auto alive = self.lock();
  if (!alive || !(*alive)->isInited_) co_return;
  engine::World& world = engine::World::Current();
  MakeToasts(engine::PrefabOf(world, first->param), "FloatParent", FloatMessageObjFactory);
  MakeToasts(engine::PrefabOf(world, second->param), "FloatParent_Type_2", FloatMessageObjFactory_Type_2);
}

void FloatMessageManager::MakeToasts(const ObjectPtr& prefab, const char* holderName, const ObjectList& pool) {
  // Without a prefab this pool stays empty and its kind shows nothing, while the other kind still
  // works.
  if (!prefab || !pool) return;
  engine::World& world = engine::World::Current();
  const int32_t layer = world.layers().NameToLayer("GalleryCell");
  for (uint32_t i = 0; i < MaxMessage; ++i) {
    // Each toast gets its own holder so that two movements can add up: Show places and stacks the
    // holder, while the tween moves the toast inside it.
    auto holder = world.CreateObject(holderName);
    SceneHelperFunc::AddChildNoChangeScale(GameConst::FloatMessageRootUI(), holder->transform());
    holder->transform()->set_localScale(engine::Vector3::one());
    if (layer >= 0) holder->set_layer(layer);
    auto toast = world.Instantiate(*prefab, holder);
    toast->transform()->set_localPosition(engine::Vector3::zero());
    toast->transform()->set_localScale(engine::Vector3::one());
    // Runs once the toast is under its holder, so the layer reaches the toast's children as well.
    SceneHelperFunc::SynchLayer2Child(holder);
    pool->push_back(toast);
    toast->SetActive(false);
  }
}

void FloatMessageManager::AddMessage(const std::string& message, bool type2) {
  Remember(type2 ? arr_message_type2 : arr_message, message);
  // Clears what an earlier addMessage left; otherwise this text would appear at that call's anchor
  // and offset.
  _localPos = engine::Vector3::zero();
  _parent.reset();
  Show(message, type2);
}

void FloatMessageManager::addMessage(const std::string& message, const std::shared_ptr<engine::Transform>& parent,
                                     engine::Vector3 posOffest) {
  Remember(arr_message, message);
  _localPos = posOffest;
  _parent = parent;
  Show(message, false);
}

void FloatMessageManager::Show(const std::string& message, bool type2) {
  const ObjectList& pool = type2 ? FloatMessageObjFactory_Type_2 : FloatMessageObjFactory;
  const ObjectList& shown = type2 ? currentShowObj_type2 : currentShowObj;
  if (!pool || !shown) return;
  if (pool->empty() && !shown->empty()) {
    // No idle toast: the oldest one on screen makes room at once.
    ObjectPtr oldest = shown->front();
    shown->erase(shown->begin());
    if (engine::Alive(oldest)) {
      pool->push_back(oldest);
      DisableTweens(*oldest);
      oldest->SetActive(false);
    }
  }
  if (pool->empty()) return;
  ObjectPtr toast = pool->front();
  pool->erase(pool->begin());
  if (!engine::Alive(toast)) return;
  auto holder = toast->transform()->parent();
  if (!holder) return;
  // World position first, then the offset turned by the holder's rotation: with the holder turned
  // 90 degrees about z, an offset of (0, 10, 0) moves it sideways along x.
  if (engine::Alive(_parent)) {
    holder->set_position(_parent->position());
    holder->set_position(holder->position() + holder->rotation() * _localPos);
  } else {
    holder->set_localPosition(type2 ? engine::Vector3::zero() : kType1Place);
  }
  // Must precede addShowMessage, because the view takes the toast's current local position as the
  // start of its rise.
  toast->transform()->set_localPosition(_localPos);
  holder->set_localScale(engine::Vector3::one());
  toast->SetActive(true);
  if (auto view = toast->GetComponent<FloatMessageView>()) view->addShowMessage(message);
  // Only holders with exactly this x move up, so toasts anchored elsewhere keep their height.
  // Three plain messages in a row end at y 160, 130 and 100, the newest lowest.
  const float column = holder->localPosition().x;
  for (const auto& other : *shown) {
    if (!engine::Alive(other)) continue;
    auto otherHolder = other->transform()->parent();
    if (!otherHolder || otherHolder->localPosition().x != column) continue;
    otherHolder->set_localPosition(otherHolder->localPosition() + engine::Vector3{0, kStackStep, 0});
  }
  // Added after the loop so the new toast is not pushed by its own arrival, and at the back so the
  // front stays the oldest.
  shown->push_back(toast);
}

void FloatMessageManager::clearFloatMessage(const ObjectPtr& fmObj) {
  if (!fmObj) return;
  // The object's name alone decides the kind, so a change to the second template's name must be
  // matched in kType2CloneName.
  const bool type2 = fmObj->name() == kType2CloneName;
  const ObjectList& pool = type2 ? FloatMessageObjFactory_Type_2 : FloatMessageObjFactory;
  const ObjectList& shown = type2 ? currentShowObj_type2 : currentShowObj;
  // Both the fade and the rise report their end here, so a toast can come back twice. Listing it
  // twice would let two messages draw the same object.
  if (pool && !IsListed(*pool, fmObj)) {
    pool->push_back(fmObj);
    fmObj->transform()->set_localPosition(engine::Vector3::zero());
    fmObj->SetActive(false);
  }
  if (shown) Erase(*shown, fmObj);
}

void FloatMessageManager::Clear() {
  if (auto root = GameConst::floatMessageRootUI; engine::Alive(root)) {
    engine::World::Current().Destroy(root->gameObject());
  }
  GameConst::floatMessageRootUI.reset();
  if (isInited_) {
    // The lists are emptied, not dropped, so CurrentShowObj() still gives a valid list until the
    // next Init replaces it.
    for (const auto* list : {&currentShowObj, &currentShowObj_type2, &FloatMessageObjFactory,
                             &FloatMessageObjFactory_Type_2}) {
      if (*list) (*list)->clear();
    }
    if (arr_message) arr_message->clear();
    if (arr_message_type2) arr_message_type2->clear();
  }
  // With the flag down, a load in progress gives up at its check and Init can build everything
  // again.
  isInited_ = false;
}
