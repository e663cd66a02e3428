// hxplayer: the headless player. Loads the build settings, the package and the native host's profile,
// makes the first scene with the entry component and runs the game's start-up on the real clock, for a
// number of frames or seconds or until the game quits; with --report it writes the start-up as JSON lines
// (startup_report.h). See --help.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "client/process_state.h"
#include "client/scripting/host/lua_manager.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/startup/login_bg_view.h"
#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/java/java_registry.h"
#include "engine/log/engine_log.h"
#include "first_scene.h"
#include "native/host_classes.h"
#include "native/host_profile.h"
#include "player_options.h"
#include "player_setup.h"
#include "startup_report.h"
#include "widgets/render/screen_capture.h"

namespace {

// What the report marks besides the progress: the update's answer to the entry, the scripts ready, and
// the screens' hand-over to the login view.
class Milestones {
 public:
  explicit Milestones(player::StartupReport& report) : report_(report) {}

  void Poll(int64_t frame) {
    Mark(LuaManager::inited, scriptsReady_, "ScriptsReady", frame);
    const auto entry = HxGameEntry::MyHxGameEntry();
    Mark(entry && entry->isOpenLoginRunned, loginHandOver_, "CallBackLogin", frame);
    Mark(LoginBGView::loginViewOpened, loginView_, "OpenLoginView", frame);
  }

 private:
  void Mark(bool now, bool& seen, const char* name, int64_t frame) {
    if (!now || seen) return;
    seen = true;
    report_.Milestone(name, frame);
  }

  player::StartupReport& report_;
  bool scriptsReady_ = false;
  bool loginHandOver_ = false;
  bool loginView_ = false;
};

int Run(const player::PlayerOptions& options) {
  hx::ResetProcessState();
  if (!options.settings.empty()) player::PlayerSetup::LoadSettings(options.settings);
  const native::HostProfile profile =
      options.profile.empty() ? native::HostProfile{} : native::HostProfile::Load(options.profile);
  engine::EngineLog::SetEcho(true);

  engine::WorldOptions worldOptions;
  worldOptions.clock = std::make_unique<engine::RealClock>();
  if (!options.data.empty()) worldOptions.root = std::filesystem::absolute(options.data);
  engine::World world(std::move(worldOptions));
  // The system's statics (the resource manager's cache among them) go while the world they refer to lives.
  struct StaticsGoFirst {
    ~StaticsGoFirst() { hx::ResetProcessState(); }
  } staticsGoFirst;
  if (!options.package.empty()) player::PlayerSetup::UsePackage(world, options.package);
  const native::HostClasses host = native::RegisterHostClasses(engine::java::Registry::Current(), profile);
  player::StartupReport report(options.report, &LoginBGView::GetDescText);
  Milestones milestones(report);

  // The engine's start hook, then the first scene, whose root object carries the entry.
  HxGameEntry::OnGameStart();
  player::FirstScene::Load(world, options.scene);

  using Clock = std::chrono::steady_clock;
  const auto frameBudget = options.targetFrameRate > 0
                               ? std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(1.0 / options.targetFrameRate))
                               : Clock::duration::zero();
  const auto started = Clock::now();
  auto nextFrame = started;
  auto done = [&] {
    if (world.application().quitRequested()) return true;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) return true;
    if (options.frames > 0) return world.time().frameCount >= options.frames;
    return options.seconds > 0 && elapsed >= options.seconds;
  };
  while (!done()) {
    world.Step();
    report.Poll(world.time().frameCount);
    milestones.Poll(world.time().frameCount);
    if (frameBudget > Clock::duration::zero()) {
      nextFrame += frameBudget;
      // A frame that ran long is not made up for by a burst of short ones.
      const auto now = Clock::now();
      if (nextFrame < now) nextFrame = now;
      std::this_thread::sleep_until(nextFrame);
    }
  }
  report.Exit(world.time().frameCount, world.application().quitRequested());
  // What the screen shows as the player stops: the demo's game scene once its conversation has ended.
  if (!options.screenshot.empty()) {
    widgets::ScreenCapture::WritePng(world, options.screenshot);
    std::printf("hxplayer: screenshot written to %s\n", options.screenshot.string().c_str());
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("hxplayer: ran %d frames in %.3f s of real time (%.1f fps), game time %.3f s, %zu behaviours\n",
              world.time().frameCount, elapsed, elapsed > 0 ? world.time().frameCount / elapsed : 0.0,
              world.time().time, world.behaviourCount());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  player::PlayerOptions options;
  try {
    options = player::PlayerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const player::OptionError& e) {
    std::fprintf(stderr, "hxplayer: %s\n%s", e.what(), player::PlayerOptions::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(player::PlayerOptions::Usage(), stdout);
    return 0;
  }
  try {
    return Run(options);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "hxplayer: %s\n", e.what());
    return 1;
  }
}
