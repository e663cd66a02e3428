/*
 * Owns the scene's roots, the behaviours and the services around them, and drives them frame by
 * frame. Step is the heart: it advances time, runs posted work and starts, then updates, tasks,
 * delayed calls and the GUI, and carries out queued destruction near the end. Behaviours enter
 * through SceneObject::Attach and leave the list in a sweep after the passes, so the passes can
 * index it while callbacks add or destroy. Instantiate copies a tree outside the scene and wakes
 * it only once its fields and references are in place.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <atomic>
#include <random>
#include <stdexcept>
#include <system_error>
#include <typeinfo>

#include "engine/app/application.h"
#include "engine/app/screen.h"
#include "engine/app/system_info.h"
#include "engine/core/type_registry.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/log/engine_log.h"
#include "engine/prefs/preference_store.h"
#include "engine/tasks/task_scheduler.h"
#include "engine/threads/main_thread_queue.h"
#include "engine/threads/thread_pool.h"

namespace engine {
namespace {

// The newest world takes this place and remembers the one before, which its destructor puts back.
std::atomic<World*> g_current{nullptr};

// Logs what a callback throws and returns normally, so one failing behaviour does not keep the
// rest from their turn.
template <typename Callback>
void Guarded(Callback&& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    EngineLog::Exception(e.what());
  } catch (...) {
    EngineLog::Exception("unknown exception");
  }
}

std::filesystem::path MakeTemporaryRoot() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 16; ++attempt) {
    auto candidate = base / ("hxworld-" + std::to_string(random()) + std::to_string(random()));
    std::error_code ec;
    // Returns false for a name that already exists as well as on an error, so a folder made by
    // someone else is not adopted; another name is tried, up to 16 times.
    if (std::filesystem::create_directory(candidate, ec)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, ec);
      return candidate;
    }
  }
  throw std::runtime_error("cannot create a temporary folder for the world");
}

}  // namespace

World::World(WorldOptions options) : clock_(std::move(options.clock)) {
  if (!clock_) clock_ = std::make_unique<VirtualClock>();
  if (options.root.empty()) {
    root_ = MakeTemporaryRoot();
    // Marks the folder for removal by the destructor; a folder named in the options is left in
    // place.
    ownsRoot_ = true;
  } else {
    root_ = options.root;
    std::filesystem::create_directories(root_);
  }
  time_.fixedDeltaTime = options.fixedDeltaTime;
  // Taken here so that the first frame's delta counts from construction and not from the clock's
  // zero.
  lastReal_ = clock_->Now();
  time_.realtimeSinceStartup = lastReal_;

  application_ = std::make_unique<Application>(ApplicationFolders::CreateUnder(root_));
  systemInfo_ = std::make_unique<SystemInfo>(application_->persistentDataPath());
  screen_ = std::make_unique<Screen>();
  input_ = std::make_unique<Input>();
  prefs_ = std::make_unique<PreferenceStore>(root_ / "prefs.json");
  mainThread_ = std::make_shared<MainThreadQueue>();
  tasks_ = std::make_unique<TaskScheduler>(*this);
  threadPool_ = std::make_unique<ThreadPool>(options.threadPoolSize);

  // Published last: if a service above throws, no pointer to a half-built world is left behind.
  previous_ = g_current.exchange(this);
}

World::~World() {
  // Workers first: nothing may post into a world that is going away.
  threadPool_.reset();
  // A copy, because DestroyObjectNow removes the object from roots_ while this loop runs.
  const auto roots = roots_;
  for (const auto& root : roots) DestroyObjectNow(*root);
  roots_.clear();
  tasks_->StopAll();
  behaviours_.clear();
  invokes_.clear();
  destroys_.clear();
  World* expected = this;
  // Puts the previous world back only if this one is still current; a world made later keeps its
  // place.
  g_current.compare_exchange_strong(expected, previous_);
  if (ownsRoot_) {
    std::error_code ec;
    // The form with an error code does not report failure by throwing, which a destructor must not
    // let out.
    std::filesystem::remove_all(root_, ec);
  }
}

// Throws when there is no world; TryCurrent returns null instead.
World& World::Current() {
  World* world = g_current.load();
  if (world == nullptr) throw std::logic_error("no world exists");
  return *world;
}

World* World::TryCurrent() { return g_current.load(); }

// --- Scene.

std::shared_ptr<SceneObject> World::CreateObject(std::string name, const std::shared_ptr<SceneObject>& parent) {
  auto object = std::make_shared<SceneObject>(SceneObject::Token{}, this, std::move(name), true);
  object->transform_ = std::make_shared<Transform>();
  // Attached before anything else, which makes the transform components_[0].
  object->Attach(object->transform_);
  // A parent outside the scene is ignored and the object becomes a root, so a scene object does
  // not end up below a template.
  if (parent && parent->inScene()) {
    object->parent_ = parent;
    parent->children_.push_back(object);
    object->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    roots_.push_back(object);
  }
  return object;
}

// The template joins no list of the world, so the caller's pointer is what keeps it alive.
std::shared_ptr<SceneObject> World::CreateTemplate(std::string name) {
  auto object = std::make_shared<SceneObject>(SceneObject::Token{}, this, std::move(name), false);
  object->transform_ = std::make_shared<Transform>();
  object->Attach(object->transform_);
  return object;
}

// Work item that lives for one Instantiate call. The raw pointers rely on the original tree and
// the new copy staying alive through it.
struct World::CopiedComponent {
  const Component* source;
  std::shared_ptr<Component> copy;
  SceneObject* owner;  // the copied object it will join
  const ComponentType* type;
};

// Copies the tree's shape (objects with their transforms, and unattached component copies) and records
// every original -> copy pair, so references can be remapped before any copy wakes up.
std::shared_ptr<SceneObject> World::CopyShape(const SceneObject& original, ObjectRemap& remap,
                                              std::vector<CopiedComponent>& components) {
  auto copy = CreateTemplate(original.name());
  copy->set_layer(original.layer());
  copy->set_tag(original.tag());
  // The copy is still a template, so this sets flags without running callbacks.
  if (!original.activeSelf()) copy->SetActive(false);
  remap.Add(&original, copy);
  remap.Add(original.transform().get(), copy->transform());
  copy->transform()->CopyFrom(*original.transform(), remap);
  const TypeRegistry& registry = TypeRegistry::Instance();
  for (const auto& component : original.components()) {
    // The transform is skipped because CreateTemplate has already made one and its values were
    // copied above.
    if (component == original.transform() || component->destroyed()) continue;
    const ComponentType* type = registry.TypeOf(*component);
    auto componentCopy = type == nullptr ? nullptr : type->Create();
    if (!componentCopy || typeid(*componentCopy) != typeid(*component)) {
      // Copying a type as a registered base of it would lose what the type adds.
      EngineLog::Error(std::string("Instantiate: component type '") + component->TypeName() + "' is not registered");
      // The clone is still made, without this component; references to it find no entry in the
      // remap.
      continue;
    }
    // Not attached yet, so this only sets the flag: a disabled component wakes disabled.
    if (auto behaviour = std::dynamic_pointer_cast<const Behaviour>(component); behaviour && !behaviour->enabled()) {
      std::static_pointer_cast<Behaviour>(componentCopy)->set_enabled(false);
    }
    remap.Add(component.get(), componentCopy);
    components.push_back(CopiedComponent{component.get(), std::move(componentCopy), copy.get(), type});
  }
  for (const auto& child : original.children()) {
    if (child->destroyed()) continue;
    auto childCopy = CopyShape(*child, remap, components);
    // Linked directly and not through SetParent, which by default would rework the local values to
    // hold the world pose.
    childCopy->parent_ = copy;
    copy->children_.push_back(std::move(childCopy));
  }
  return copy;
}

// Sets flags through the subtree without callbacks. The copied components are not attached yet;
// Attach reads these flags afterwards to decide which of them to register and wake.
void World::MarkInScene(SceneObject& node, bool parentActive) {
  node.inScene_ = true;
  node.activeInHierarchy_ = parentActive && node.activeSelf();
  for (const auto& child : node.children()) MarkInScene(*child, node.activeInHierarchy_);
}

std::shared_ptr<SceneObject> World::Instantiate(const SceneObject& original, const std::shared_ptr<SceneObject>& parent,
                                                bool worldPositionStays) {
  // Every object, transform and component of the tree gets an entry: sized once, never rehashed.
  size_t entries = 0;
  std::vector<const SceneObject*> pending{&original};
  while (!pending.empty()) {
    const SceneObject* node = pending.back();
    pending.pop_back();
    // One for the object plus its components, the transform among them: an object with two further
    // components counts 1 + 3 = 4. Destroyed ones are counted too, so this is an upper bound.
    entries += 1 + node->components().size();
    for (const auto& child : node->children()) pending.push_back(child.get());
  }
  ObjectRemap remap;
  remap.Reserve(entries);
  std::vector<CopiedComponent> components;
  components.reserve(entries);
  auto copy = CopyShape(original, remap, components);
  copy->set_name(original.name() + "(Clone)");
  // Field values first, with references into the tree remapped, so Awake already sees them.
  for (auto& entry : components) entry.type->Copy(*entry.copy, *entry.source, remap);

  const bool underParent = parent && parent->inScene();
  if (underParent) {
    copy->parent_ = parent;
    parent->children_.push_back(copy);
  } else {
    roots_.push_back(copy);
  }
  // CopyShape copied local values, so without this the clone takes the original's local pose under
  // its new parent. Scale stays local either way.
  if (worldPositionStays) {
    copy->transform()->set_position(original.transform()->position());
    copy->transform()->set_rotation(original.transform()->rotation());
  }
  MarkInScene(*copy, underParent ? parent->activeInHierarchy() : true);
  // Parents before children, components in their original order.
  for (auto& entry : components) entry.owner->Attach(entry.copy);
  return copy;
}

// A name with a slash is a path from a root, and one leading slash is optional: "/Menu/Panel"
// equals "Menu/Panel", and "/Menu" looks at roots alone. A plain name is searched through the
// whole scene. Both forms return active objects only.
std::shared_ptr<SceneObject> World::Find(std::string_view nameOrPath) const {
  if (nameOrPath.empty()) return nullptr;
  if (nameOrPath.find('/') != std::string_view::npos) {
    std::string_view path = nameOrPath;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (const auto& root : roots_) {
      // Roots may share a name, so a miss below one goes on to the next.
      if (root->destroyed() || root->name() != rootName) continue;
      auto found = rest.empty() ? root : root->FindChild(rest);
      if (found && found->activeInHierarchy()) return found;
    }
    return nullptr;
  }
  std::vector<const SceneObject*> stack;
  // Pushed in reverse so that they pop in scene order: a parent comes before its children, and a
  // first child's subtree before the second child.
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const SceneObject* node = stack.back();
    stack.pop_back();
    // Dropping the whole subtree is right here, since nothing below an inactive object is active
    // in the hierarchy.
    if (node->destroyed() || !node->activeInHierarchy()) continue;
    if (node->name() == nameOrPath) return std::const_pointer_cast<SceneObject>(node->SharedAs<const SceneObject>());
    for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) stack.push_back(it->get());
  }
  return nullptr;
}

// Lists parents before children in sibling order, inactive objects included. The result holds
// shared pointers, so the caller may destroy objects while walking it.
std::vector<std::shared_ptr<SceneObject>> World::AllObjects() const {
  std::vector<std::shared_ptr<SceneObject>> all;
  std::vector<std::shared_ptr<SceneObject>> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    auto node = std::move(stack.back());
    stack.pop_back();
    if (node->destroyed()) continue;
    // The children are read before the node is moved into the result.
    for (auto it = node->children_.rbegin(); it != node->children_.rend(); ++it) stack.push_back(*it);
    all.push_back(std::move(node));
  }
  return all;
}

void World::Destroy(const std::shared_ptr<Object>& object, float delaySeconds) {
  if (!Alive(object)) return;
  // Runs on scaled game time. With no delay, or a negative one, the object is due at the current
  // time and goes at the end of the running frame. Queuing it twice is harmless, as
  // DestroyImmediate ignores what is already destroyed.
  destroys_.push_back(PendingDestroy{object, time_.time + std::max(0.0f, delaySeconds)});
}

// Survival is kept per root: marking a child keeps the whole tree it stands in.
void World::DontDestroyOnLoad(const std::shared_ptr<SceneObject>& object) {
  if (!Alive(object)) return;
  auto root = object;
  while (auto parent = root->parent()) root = parent;
  std::erase_if(survivors_, [](const std::weak_ptr<SceneObject>& s) { return !Alive(s); });
  survivors_.push_back(root);
}

void World::LoadScene() {
  auto survives = [this](const SceneObject* root) {
    for (const auto& s : survivors_) {
      if (s.lock().get() == root) return true;
    }
    return false;
  };
  const auto roots = roots_;
  for (const auto& root : roots) {
    // Alive is tested again for each root because destroying one may run callbacks that destroy
    // another.
    if (Alive(root) && !survives(root.get())) DestroyImmediate(root);
  }
}

void World::DestroyImmediate(const std::shared_ptr<Object>& object) {
  if (!Alive(object)) return;
  if (auto* sceneObject = dynamic_cast<SceneObject*>(object.get())) {
    DestroyObjectNow(*sceneObject);
  } else if (auto* component = dynamic_cast<Component*>(object.get())) {
    // Passing true takes the component off its owner, which also makes the transform refuse to be
    // destroyed alone.
    DestroyComponentNow(*component, true);
  } else {
    MarkDestroyed(*object);
  }
}

void World::DestroyObjectNow(SceneObject& object) {
  if (object.destroyed()) return;
  // Leaving the parent's list or the roots may drop the last other reference while this function
  // still uses the object.
  auto keepAlive = object.SharedAs<SceneObject>();
  const auto children = object.children_;
  for (const auto& child : children) DestroyObjectNow(*child);
  const auto components = object.components_;
  // Last added goes first, so the transform, at index 0, outlasts the others. No detaching one by
  // one: the list is cleared as a whole below.
  for (auto it = components.rbegin(); it != components.rend(); ++it) DestroyComponentNow(**it, false);
  if (auto parent = object.parent()) {
    parent->RemoveChild(&object);
  } else if (object.inScene_) {
    RemoveRoot(&object);
  }
  object.parent_.reset();
  object.children_.clear();
  // A destroyed object lets go of its components, so none of them can keep the object alive through a
  // reference back to it.
  object.components_.clear();
  // Marked last, so the object still counts as alive while its children and components run their
  // destroy callbacks.
  MarkDestroyed(object);
}

void World::DestroyComponentNow(Component& component, bool detach) {
  if (component.destroyed()) return;
  if (detach && dynamic_cast<Transform*>(&component) != nullptr) {
    EngineLog::Error("Destroying the transform component is not permitted; destroy the scene object instead");
    return;
  }
  auto keepAlive = component.SharedAs<Component>();
  if (auto* behaviour = dynamic_cast<WenkBehaviour*>(&component)) {
    auto owner = component.gameObject();
    // Called before the component is marked, and skipped for templates, whose behaviours were not
    // woken.
    if (owner && owner->inScene()) behaviour->DoDestroy();
    // The entry in behaviours_ stays for now, since a pass may be walking that list;
    // RunDeferredDestruction removes it.
    behaviourDestroyed_ = true;
  }
  MarkDestroyed(component);
  if (detach) {
    if (auto owner = component.gameObject()) owner->RemoveComponent(&component);
  }
}

void World::AddRoot(const std::shared_ptr<SceneObject>& object) { roots_.push_back(object); }

void World::RemoveRoot(const SceneObject* object) {
  std::erase_if(roots_, [object](const auto& r) { return r.get() == object; });
}

// --- Behaviours.

void World::RegisterBehaviour(const std::shared_ptr<WenkBehaviour>& behaviour) {
  // Asked once and kept, so the count raised here matches the one lowered when the behaviour is
  // swept out.
  behaviour->wantsGUI_ = behaviour->WantsGUI();
  if (behaviour->wantsGUI_) ++guiBehaviours_;
  behaviours_.push_back(behaviour);
}

void World::QueueStart(const std::shared_ptr<WenkBehaviour>& behaviour) { pendingStarts_.push_back(behaviour); }

template <typename Callback>
void World::ForEachBehaviour(Callback&& callback) {
  // Behaviours added during the pass join at the next frame.
  const size_t count = behaviours_.size();
  // An index and not an iterator, because a callback that adds a behaviour may reallocate the
  // vector. The behaviour itself stays put, held by its shared pointer.
  for (size_t i = 0; i < count; ++i) {
    WenkBehaviour* behaviour = behaviours_[i].get();
    // A behaviour gets no callback before its start or while it is disabled, and one destroyed
    // earlier in the pass is passed over.
    if (!behaviour->started_ || behaviour->destroyed() || !behaviour->onEnableCalled_) continue;
    Guarded([&] { callback(*behaviour); });
  }
}

void World::RunPendingStarts() {
  if (pendingStarts_.empty()) return;
  // Taken out first, so starts queued by a DoStart land in the fresh list and wait for the next
  // frame.
  auto pending = std::move(pendingStarts_);
  pendingStarts_.clear();
  for (auto& weak : pending) {
    auto behaviour = weak.lock();
    if (!behaviour || behaviour->destroyed() || behaviour->started_) continue;
    if (!behaviour->isActiveAndEnabled()) {
      behaviour->startQueued_ = false;  // queued again when it is enabled
      continue;
    }
    behaviour->DoStart();
  }
}

void World::RunFixedSteps() {
  // Leftover time carries over: with steps of 0.02, a frame of 0.05 runs two and keeps 0.01 for
  // the next.
  fixedAccumulator_ += time_.deltaTime;
  // Bounded so that one long frame cannot stall the loop in fixed steps.
  int steps = 0;
  while (fixedAccumulator_ >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0 && steps < 100) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedTimeStep = true;
    ForEachBehaviour([](WenkBehaviour& b) { b.FixedUpdate(); });
    time_.inFixedTimeStep = false;
    ++steps;
  }
  // At the bound the backlog is dropped; otherwise the following frames would keep paying for it.
  if (steps == 100) fixedAccumulator_ = 0;
}

void World::RunGUIPass() {
  // Spares the GUI frame when no registered behaviour asked for it.
  if (guiBehaviours_ == 0) return;
  GUI::SetScreenSize(static_cast<float>(screen_->width()), static_cast<float>(screen_->height()));
  if (input_->GetMouseButtonDown(0)) {
    // The GUI counts from the top of the screen, the pointer from the bottom.
    const Vector3 pointer = input_->mousePosition();
    // On a screen 1080 high, a pointer at y 1000 becomes 80 from the top.
    GUI::SetPendingClick({pointer.x, static_cast<float>(screen_->height()) - pointer.y});
  }
  GUI::RunFrame([this] {
    ForEachBehaviour([](WenkBehaviour& b) {
      if (b.wantsGUI_) b.OnGUI();
    });
  });
}

// --- Delayed calls.

void World::ScheduleInvoke(const std::shared_ptr<WenkBehaviour>& target, std::string message, float delay, float repeat) {
  // Due times are in scaled game time. A repeat of 0, or a negative one, means the call runs once.
  invokes_.push_back(PendingInvoke{target, std::move(message), time_.time + std::max(0.0f, delay), std::max(0.0f, repeat)});
}

void World::CancelInvokes(const WenkBehaviour* target, std::string_view message) {
  std::erase_if(invokes_, [&](const PendingInvoke& p) {
    auto t = p.target.lock();
    // An empty message matches every call of the target. Entries whose target is gone are cleared
    // along the way if the message matches.
    return (!t || t.get() == target) && (message.empty() || p.message == message);
  });
}

bool World::HasInvoke(const WenkBehaviour* target, std::string_view message) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const PendingInvoke& p) {
    return p.target.lock().get() == target && (message.empty() || p.message == message);
  });
}

void World::RunDueInvokes() {
  if (invokes_.empty()) return;
  const double now = time_.time;
  std::vector<PendingInvoke> due;
  for (auto it = invokes_.begin(); it != invokes_.end();) {
    if (it->due <= now) {
      // Due calls are moved out before one runs, because a handler may schedule or cancel and so
      // change invokes_.
      due.push_back(std::move(*it));
      it = invokes_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& entry : due) {
    auto target = entry.target.lock();
    if (!target || target->destroyed()) continue;
    Guarded([&] { target->ReceiveMessage(entry.message, {}); });
    if (entry.repeat > 0 && !target->destroyed()) {
      // Counted from the time it was due, not from now, so late frames cause no drift. With a
      // repeat of 0.5 due at 1.0 and run at 2.2, the next is due at 1.5 and runs in the following
      // frame: one call per frame until it has caught up.
      entry.due += entry.repeat;
      invokes_.push_back(std::move(entry));
    }
  }
}

void World::RunDeferredDestruction() {
  if (!destroys_.empty()) {
    const double now = time_.time;
    std::vector<std::shared_ptr<Object>> due;
    std::erase_if(destroys_, [&](PendingDestroy& p) {
      if (p.due > now) return false;
      // Collected first, since destroy callbacks may call Destroy and grow the queue; what they
      // add waits for the next frame.
      due.push_back(std::move(p.object));
      return true;
    });
    for (auto& object : due) DestroyImmediate(object);
  }
  // Comes after the destruction above, so behaviours destroyed there leave the list in the same
  // frame.
  if (behaviourDestroyed_) {
    behaviourDestroyed_ = false;
    std::erase_if(behaviours_, [this](const auto& b) {
      if (!b->destroyed()) return false;
      if (b->wantsGUI_) --guiBehaviours_;
      return true;
    });
  }
}

// --- Frames.

void World::AdvanceClock() {
  ++frameIndex_;
  clock_->BeginFrame();
  const double now = clock_->Now();
  // A clock that went backwards counts as no time passed.
  const double unscaled = std::max(0.0, now - lastReal_);
  lastReal_ = now;
  time_.unscaledDeltaTime = static_cast<float>(unscaled);
  // The cap comes before the scale: a 2 second frame with a maximum of 0.3 and a scale of 0.5
  // moves game time by 0.15, while unscaledTime gains the full 2.
  time_.deltaTime = std::min(time_.unscaledDeltaTime, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup = now;
}

// The order is what behaviours rely on. Posted work and starts come before the updates, so a
// behaviour started here is updated in the same frame; LateUpdate sees what updates, tasks and
// delayed calls did; queued destruction waits until the GUI and the end-of-frame tasks are done.
// Input turns over last, after its readers.
void World::Step() {
  AdvanceClock();
  mainThread_->Drain();
  RunPendingStarts();
  RunFixedSteps();
  ForEachBehaviour([](WenkBehaviour& b) { b.Update(); });
  tasks_->ResumeDue();
  RunDueInvokes();
  ForEachBehaviour([](WenkBehaviour& b) { b.LateUpdate(); });
  RunGUIPass();
  tasks_->ResumeEndOfFrame();
  RunDeferredDestruction();
  ++time_.frameCount;
  input_->BeginFrame();
}

void World::RunFrames(int32_t frames) {
  for (int32_t i = 0; i < frames; ++i) Step();
}

void World::RunFor(double seconds) {
  // Stops between frames when quitting is requested, which RunFrames does not check. Otherwise it
  // ends only as the clock moves on, and the last frame may pass the end time.
  const double end = clock_->Now() + seconds;
  while (clock_->Now() < end && !application_->quitRequested()) Step();
}

// The wall time at the clock's start plus the clock's elapsed seconds, so it follows the world's
// own clock and not the system's.
std::chrono::system_clock::time_point World::UtcNow() const {
  return clock_->StartWallTime() +
         std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(clock_->Now()));
}

void World::SetApplicationPaused(bool paused) {
  // Set first, so the callbacks already read the new state.
  application_->set_isPaused(paused);
  ForEachBehaviour([paused](WenkBehaviour& b) { b.OnApplicationPause(paused); });
}

void World::SetApplicationFocused(bool focused) {
  application_->set_isFocused(focused);
  ForEachBehaviour([focused](WenkBehaviour& b) { b.OnApplicationFocus(focused); });
}

void World::Quit() {
  // Behaviours hear of it before the application is told to quit, which is what makes RunFor stop.
  ForEachBehaviour([](WenkBehaviour& b) { b.OnApplicationQuit(); });
  application_->Quit();
}

void World::PostToMainThread(std::function<void()> work) { mainThread_->Post(std::move(work)); }

std::function<void(std::function<void()>)> World::MainThreadPoster() {
  // Holds the queue weakly, so the function may outlive the world: work posted after that is
  // dropped.
  return [queue = std::weak_ptr<MainThreadQueue>(mainThread_)](std::function<void()> work) {
    if (auto alive = queue.lock()) alive->Post(std::move(work));
  };
}

void World::PostMessage(std::string objectName, std::string message, std::any argument) {
  mainThread_->Post([this, objectName = std::move(objectName), message = std::move(message),
                     argument = std::move(argument)] {
    // Looked up when the queue is drained, not when posted, so an object made in between is found.
    // Find skips inactive objects, which therefore end in the warning.
    auto target = Find(objectName);
    if (!target) {
      EngineLog::Warning("SendMessage: object " + objectName + " not found!");
      return;
    }
    target->SendMessage(message, argument);
  });
}

}  // namespace engine
