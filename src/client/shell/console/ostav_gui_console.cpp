/*
 * Keeps the newest engine log messages in one bounded queue per log type and draws them, a report
 * of connection facts and a scene profiler in immediate-mode GUI windows. Messages arrive on
 * whichever thread logs and go into a store with its own lock; the main thread copies entries out
 * of it to draw. Awake starts the listening, Start publishes the instance and sets the label
 * style, and OnDestroy ends the listening. Between them Update watches the show/hide gesture and
 * smooths the frame time, while OnGUI runs for each GUI pass and draws whichever windows are
 * switched on. The profiler takes a sample into member fields first and then formats its text from
 * those fields.
 */
#include "client/shell/console/ostav_gui_console.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <span>
#include <utility>

#include "client/platform/device/device_interface.h"
#include "client/scripting/host/lua_manager.h"
#include "client/core/config/base_config.h"
#include "client/core/config/common.h"
#include "client/core/common_variable.h"
#include "client/core/config/platform.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/log/redact.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/text/composite_format.h"
#include "client/core/versions/commons.h"
#include "engine/app/screen.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/app/system_info.h"
#include "engine/assets/material.h"
#include "engine/core/world.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/particles/particle_system.h"
#include "engine/render/renderer.h"
#include "widgets/core/draw_call.h"
#include "widgets/core/panel.h"

namespace {

constexpr float kBytesPerMegabyte = 1048576.0f;
// Seconds of game time between two toggles. CoolDown_ starts at 0, so a gesture in the first two
// seconds of game time has no effect either.
constexpr float kToggleCoolDown = 2.0f;
constexpr float kSampleInterval = 0.5f;
constexpr int32_t kSpriteVertices = 4;
const engine::Vector2 kScrollStart{0, 1};
// The store does not know how tall the drawn labels are, so a y far beyond ordinary content stands
// for the end of the tab.
const engine::Vector2 kScrollEnd{0, 100000};

bool KeepsStackTrace(engine::LogType type) {
  return type == engine::LogType::Error || type == engine::LogType::Warning || type == engine::LogType::Exception;
}

// Guards the two arrays, which are indexed by type number; negative numbers are refused as well as
// those from kTypeCount up.
bool ValidType(int32_t type) { return type >= 0 && type < OstavConsoleLog::kTypeCount; }

// A fact that cannot be read (not set up yet) contributes nothing to its line.
std::string Fact(const std::function<std::string()>& read) {
  try {
    return read();
  } catch (...) {
    // The caller still prints its label, so one failing read costs a value and not the rest of the
    // report.
    return {};
  }
}

}  // namespace

// --- OstavConsoleLog

OstavConsoleLog::OstavConsoleLog(size_t maxLog) : maxLog_(maxLog) { scrollPos_.fill(kScrollStart); }

// Runs on the logging thread. The type's number selects the queue, and the message, its trace and
// the scroll jump are stored under a single lock, so a reader cannot see a message whose trace is
// still to come.
void OstavConsoleLog::LogCallback(const std::string& condition, const std::string& stackTrace, engine::LogType type) {
  const auto index = static_cast<int32_t>(type);
  if (!ValidType(index)) return;
  // A lasting empty string lets the reference below bind in both cases without copying the trace.
  static const std::string kNoTrace;
  const std::string& kept = KeepsStackTrace(type) ? stackTrace : kNoTrace;
  std::lock_guard lock(mutex_);
  Enqueue(logList_[static_cast<size_t>(index)], condition, kept);
  // Every stored message moves its tab to the end, even if the user had scrolled up.
  scrollPos_[static_cast<size_t>(index)] = kScrollEnd;
}

// The caller must hold the lock. Room is made for the message alone: with a limit of 250, a tab of
// 251 entries loses two, then grows to 250 with the message and 251 with its trace. The oldest
// entry can therefore be a trace whose message is gone. maxLog_ has to be at least 1, since with 0
// the loop condition would hold even for an empty queue.
void OstavConsoleLog::Enqueue(std::deque<std::string>& queue, const std::string& condition,
                              const std::string& stackTrace) {
  while (queue.size() >= maxLog_) queue.pop_front();
  queue.push_back(condition);
  // The trace as an entry of its own, so a tab holds at most maxLog_ + 1 entries.
  if (!stackTrace.empty()) queue.push_back(stackTrace);
}

std::vector<std::string> OstavConsoleLog::Entries(int32_t type) const {
  if (!ValidType(type)) return {};
  std::lock_guard lock(mutex_);
  const auto& queue = logList_[static_cast<size_t>(type)];
  // The returned vector is built before the guard is released, so the whole copy happens under the
  // lock.
  return {queue.begin(), queue.end()};
}

engine::Vector2 OstavConsoleLog::ScrollPosition(int32_t type) const {
  if (!ValidType(type)) return kScrollStart;
  std::lock_guard lock(mutex_);
  return scrollPos_[static_cast<size_t>(type)];
}

// Storing nothing for an unmoved view is what keeps a jump to the end. If the view was shown (0,
// 1), a message then sets (0, 100000) and the view returns (0, 1), the stored position stays at
// the end.
void OstavConsoleLog::UpdateScrollPosition(int32_t type, engine::Vector2 shown, engine::Vector2 returned) {
  if (!ValidType(type) || returned == shown) return;
  std::lock_guard lock(mutex_);
  scrollPos_[static_cast<size_t>(type)] = returned;
}

// --- ThreadedLogSubscription

ThreadedLogSubscription::ThreadedLogSubscription(engine::EngineLog::Callback callback)
    : id_(engine::EngineLog::AddThreadedCallback(std::move(callback))) {}

// The source is left with 0, so its destructor removes nothing and the callback has one owner.
ThreadedLogSubscription::ThreadedLogSubscription(ThreadedLogSubscription&& other) noexcept
    : id_(std::exchange(other.id_, 0)) {}

ThreadedLogSubscription& ThreadedLogSubscription::operator=(ThreadedLogSubscription&& other) noexcept {
  if (this != &other) {
    // The callback held so far must go first, or its id would be lost while it stays registered.
    // The self check above keeps a move onto itself from removing the live callback.
    Reset();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

// The id is cleared before the removal is called, so repeated calls are harmless: OnDestroy and
// later the destructor both come here.
void ThreadedLogSubscription::Reset() {
  if (id_ != 0) engine::EngineLog::RemoveThreadedCallback(std::exchange(id_, 0));
}

// --- OstavGuiConsole

std::shared_ptr<OstavGuiConsole> OstavGuiConsole::Instance() {
  auto console = instance_.lock();
  // The weak pointer alone is not enough: a console destroyed in the world can still be held by
  // someone, and it must then count as gone.
  return engine::Alive(console) ? console : nullptr;
}

void OstavGuiConsole::ResetStatics() { instance_.reset(); }

// The names must stand in the order of the LogType numbers, because the toolbar's index is used
// directly as the type number of the queue to show.
OstavGuiConsole::OstavGuiConsole()
    : logTypeNames_{"Error", "Assert", "Warning", "Log", "Exception"},
      log_(std::make_shared<OstavConsoleLog>(static_cast<size_t>(MAX_LOG))) {}

// Listening starts at creation, so messages logged before Start runs are kept too.
void OstavGuiConsole::Awake() {
  // The callback holds the entries, not the console: a message in flight on another thread while the
  // console goes away still writes into live memory.
  subscription_ = ThreadedLogSubscription(
      [log = log_](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
        log->LogCallback(condition, stackTrace, type);
      });
  // A static switch shared with the rest of the client; OnDestroy does not turn it back.
  BaseConfig::debugOutPut = true;
  // Asks first, because the console must not bring the script host into being. Even with a host
  // the state can still be null while it is being set up.
  if (LuaManager::HasInstance()) {
    if (auto state = LuaManager::Instance().LuaState()) state->SetLogEnabled(true);
  }
}

// A console that starts later replaces an earlier one as the instance.
void OstavGuiConsole::Start() {
  instance_ = SharedAs<OstavGuiConsole>();
  style.alignment = engine::TextAnchor::UpperLeft;
  style.fontSize = 20;
  style.normal.textColor = engine::Color::white();
}

// Ends the listening at destruction in the world, without waiting for the last holder of the
// console to let go of it.
void OstavGuiConsole::OnDestroy() { subscription_.Reset(); }

void OstavGuiConsole::Update() {
  auto& world = engine::World::Current();
  const auto& input = world.input();
  const auto& time = world.time();
  // Three or more touches, or the left and right mouse buttons together.
  const bool gesture = input.touchCount() > 2 || (input.GetMouseButton(0) && input.GetMouseButton(1));
  const auto now = static_cast<float>(time.time);
  // A gesture that is held on toggles again each time more than two seconds have passed since the
  // last toggle.
  if (gesture && now - CoolDown_ > kToggleCoolDown) {
    VisibleLog = !VisibleLog;
    CoolDown_ = now;
  }
  // Moves a tenth of the way to the current frame time, which evens out single slow frames. From 0
  // at a steady rate it reaches about 90% of the true value after 22 frames.
  deltaTime += (time.deltaTime - deltaTime) * 0.1f;
}

std::string OstavGuiConsole::BuildDebugInfo() {
  std::string text;
  auto line = [&text](std::string_view label, const std::string& value) {
    text.append(label).append(value).push_back('\n');
  };
  line("登录服IP:", Platform::PlatformIp + "," + " 端口:" + std::to_string(Platform::PlatformPort));
  line("版本号:", Commons::version());
  line("GameID:", std::to_string(CommonVariable::GameId));
  // Read through Fact, since this value may not be available before the channel has been set up;
  // the line then ends after its label.
  line("渠道号:", Fact([] { return std::to_string(Common::GetTokeId()); }));
  line("GetHTTPRequestUrl:", DebugInfoStr::httpRequestURL.value_or(std::string()));
  line("GetHTTPRequestTxT:", DebugInfoStr::httpRequestTxT.value_or(std::string()));
  line("HttpPlatformDN:", Fact([] { return CommonVariable::HttpPlatformDN(); }));
  line("----------充值相关-----------", {});
  // Purchase data goes to the log and the clipboard: only its redacted form.
  line("充值提交内容:", hx::RedactSecret(DebugInfoStr::purchasePostData));
  line("充值回调内容:", hx::RedactSecret(DebugInfoStr::purchaseCallBackInfo));
  return text;
}

void OstavGuiConsole::OnGUI() {
  try {
    auto& screen = engine::World::Current().screen();
    const auto width = static_cast<float>(screen.width());
    const auto height = static_cast<float>(screen.height());
    auto& skin = engine::GUI::skin();
    // Set again in each pass, so the bars follow a change of screen size. At 1280x720 they are
    // 25.6 wide and 28.8 high.
    skin.verticalScrollbar.fixedWidth = width * 0.02f;
    skin.verticalScrollbarThumb.fixedWidth = width * 0.02f;
    skin.horizontalScrollbar.fixedHeight = height * 0.04f;
    skin.horizontalScrollbarThumb.fixedHeight = height * 0.04f;

    // The second button stands in the else branch, so the pass that presses the first does not
    // draw the second, and one click cannot trigger both. At a width of 1280 they cover x from 540
    // to 640 and from 740 to 840.
    if (engine::GUI::Button(engine::Rect(width / 2 - 100, 0, 100, 40), "查看debug信息")) {
      const std::string info = BuildDebugInfo();
      engine::EngineLog::Log(info);
      CS::DeviceInterface::CopyTextToClipboard(info);
    } else if (engine::GUI::Button(engine::Rect(width / 2 + 100, 0, 100, 40), "查看性能信息")) {
      VisibleProfiler = !VisibleProfiler;
    }

    if (VisibleProfiler) {
      engine::GUI::Window(
          PROFILER_WND_ID, engine::Rect(0, 0, width * 0.2f, height * 0.5f), [this](int32_t id) { DrawProfilerInfo(id); },
          "");
    }

    if (VisibleLog) {
      // Placed at layout and repaint; drawn in every pass at that place so its tabs receive clicks too.
      const auto type = engine::Event::current().type;
      if (type == engine::EventType::Layout || type == engine::EventType::Repaint) {
        // At 1280x720 this gives a window of 1248x704 at (16, 8).
        rcWindow_ = engine::Rect(EDGE_X, EDGE_Y, width - 2 * EDGE_X, height - 2 * EDGE_Y);
      }
      engine::GUI::Window(WND_ID, rcWindow_, [this](int32_t id) { WindowFunc(id); }, "");
    }
  } catch (...) {
    // A broken pass draws nothing more; the next one tries again.
  }
}

void OstavGuiConsole::WindowFunc(int32_t /*id*/) {
  try {
    // The toolbar returns the chosen index, so a click shows the new tab's entries within the same
    // pass.
    logTypeChoose_ = engine::GUILayout::Toolbar(logTypeChoose_, logTypeNames_, 30.0f);
    // A snapshot, so no GUI call runs under the lock the logging threads wait on.
    const std::vector<std::string> entries = log_->Entries(logTypeChoose_);
    // Leaves before the scroll view is opened, so its begin and end calls stay paired.
    if (entries.empty()) return;
    const engine::Vector2 shown = log_->ScrollPosition(logTypeChoose_);
    const engine::Vector2 returned = engine::GUILayout::BeginScrollView(shown);
    for (const auto& entry : entries) engine::GUILayout::Label(entry, style);
    engine::GUILayout::EndScrollView();
    log_->UpdateScrollPosition(logTypeChoose_, shown, returned);
  } catch (const std::exception& e) {
    // The store's lock is released by now, so a log callback set off by this message can take it
    // again.
    engine::EngineLog::Exception(e.what());
  } catch (...) {
    engine::EngineLog::Exception("OstavGuiConsole: the log window failed");
  }
}

// Gathers frame time at each drawing, so the interval stands still while the window is hidden. At
// half a second it takes a new sample, and until then it shows the old text.
void OstavGuiConsole::DrawProfilerInfo(int32_t /*id*/) {
  if (sampleTime < kSampleInterval) {
    sampleTime += engine::World::Current().time().deltaTime;
  } else {
    // Cleared before the sample is tried, so a failing one is repeated after another interval and
    // not at every drawing.
    sampleTime = 0;
    try {
      TakeSample();
      sb_profiler = BuildProfilerText();
    } catch (...) {
      // The text keeps the last sample.
    }
  }
  engine::GUILayout::Label(sb_profiler);
}

// Refills the fields that BuildProfilerText reads, so it has to run first. Counters that are added
// up are set to zero before their loops.
void OstavGuiConsole::TakeSample() {
  msec = deltaTime * 1000.0f;
  // Before the first frame has a length there is no rate to show (and 1/0 would be infinite).
  fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
  const engine::ProcessMemory memory = engine::ReadProcessMemory();
  reservedMem = static_cast<float>(memory.reservedBytes) / kBytesPerMegabyte;
  usedHeapMem = static_cast<float>(memory.usedBytes) / kBytesPerMegabyte;
  totalMem = static_cast<float>(CustPlayerPrefs::MemorySize) / kBytesPerMegabyte;

  engine::World& world = engine::World::Current();
  const auto objects = world.AllObjects();
  // Weak pointers, so the list does not keep destroyed objects alive until the next sample.
  goArr.assign(objects.begin(), objects.end());
  const auto renderers = world.FindObjectsOfType<engine::Renderer>();
  const auto particleSystems = world.FindObjectsOfType<engine::ParticleSystem>();
  const auto animators = world.FindObjectsOfType<engine::Animator>();
  const auto animations = world.FindObjectsOfType<engine::Animation>();
  vertexs = 0;
  spriteRendererNum = 0;
  materialArr.clear();
  for (const auto& renderer : renderers) {
    for (const auto& material : renderer->sharedMaterials()) {
      // Empty slots are skipped and a material shared by several renderers counts once: two
      // sprites with the same material give 1.
      if (material && std::find(materialArr.begin(), materialArr.end(), material) == materialArr.end()) {
        materialArr.push_back(material);
      }
    }
    // Meshes have no vertices here; a sprite is one quad.
    if (auto sprite = std::dynamic_pointer_cast<engine::SpriteRenderer>(renderer); sprite && sprite->sprite) {
      // A sprite renderer without a sprite adds nothing here, though it still counts in
      // rendererNum. Three with sprites add 12 vertices.
      vertexs += kSpriteVertices;
      ++spriteRendererNum;
    }
  }
  uiDC = 0;
  for (const widgets::Panel* panel : widgets::Panel::list()) {
    for (const auto& drawCall : panel->drawCalls()) {
      ++uiDC;
      vertexs += static_cast<int32_t>(drawCall->vertices().size());
    }
  }
  rendererNum = static_cast<int32_t>(renderers.size());
  particleSystemNum = static_cast<int32_t>(particleSystems.size());
  particleNum = 0;
  for (const auto& system : particleSystems) particleNum += system->particleCount();
  materialNum = static_cast<int32_t>(materialArr.size());
  animatorNum = 0;
  // Disabled animators are found but not counted, and animations below must also be playing;
  // renderers and particle systems count as found.
  for (const auto& animator : animators) animatorNum += animator->enabled() ? 1 : 0;
  animationNum = 0;
  for (const auto& animation : animations) animationNum += animation->enabled() && animation->isPlaying() ? 1 : 0;
}

std::string OstavGuiConsole::BuildProfilerText() const {
  // An unknown device memory gives no share rather than an infinite one.
  const float usedPercent = totalMem > 0 ? reservedMem / totalMem * 100.0f : 0.0f;
  std::string text;
  // The last text is a good guess for the size of the next, which spares repeated growth.
  text.reserve(sb_profiler.size() + 64);
  auto line = [&text](std::string_view format, const hx::FormatArg& a, const hx::FormatArg& b = {}) {
    const hx::FormatArg args[] = {a, b};
    hx::FormatTo(text, format, std::span<const hx::FormatArg>(args));
    text.push_back('\n');
  };
  // A smoothed frame time of 1/60 s prints as "16.7 ms (60 fps)".
  line("{0:0.0} ms ({1:0.} fps)", msec, fps);
  line("ReservedMem:{0:F2}mb", reservedMem);
  line("MemorySize:{0:F2}mb", totalMem);
  line("UsedPercent:{0:F2}%", usedPercent);
  line("UsedHeapSize:{0:F2}mb", usedHeapMem);
  line("UIDrawCall:{0}", uiDC);
  line("GameObjectNum:{0}", static_cast<int32_t>(goArr.size()));
  line("Vertexs:{0}", vertexs);
  line("RendererNum:{0}", rendererNum);
  line("SpriteRendererNum:{0}", spriteRendererNum);
  line("ParticleSystemNum:{0}", particleSystemNum);
  line("ParticlesNum:{0}", particleNum);
  line("MaterialNum:{0}", materialNum);
  line("AnimatorNum:{0}", animatorNum);
  line("AnimationNum:{0}", animationNum);
  return text;
}
