// hxplayer: the headless player. Loads the build settings, the package and the native host's profile,
// makes the first scene with the entry component and runs the game's start-up on the real clock, for a
// number of frames or seconds or until the game quits; a start-up that stops moving before the login
// view ends the run. With --report it writes the start-up as JSON lines (startup_report.h). See --help.

#include <chrono>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client/core/config/base_config.h"
#include "client/core/config/build_settings.h"
#include "client/core/versions/commons.h"
#include "client/core/versions/version_numbers.h"
#include "client/process_state.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/startup/login_bg_view.h"
#include "client/update/controller/dynamic_download.h"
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
#include "startup_watch.h"
#include "widgets/render/screen_capture.h"

namespace {

constexpr int kStalled = 3;

// The version the configuration reply announced, and whether the client's reached it.
void ReadVersions(player::RunEnd& end) {
  end.clientVersion = Commons::version();
  if (!DynamicDownload::dui || !DynamicDownload::dui->version) return;
  end.serverVersion = *DynamicDownload::dui->version;
  int32_t s1, s2, s3, s4, c1, c2, c3, c4;
  if (!CommonVariableVersions::GetVersion(*end.serverVersion, s1, s2, s3, s4) ||
      !CommonVariableVersions::GetVersion(end.clientVersion, c1, c2, c3, c4)) {
    end.updateReached = false;
    return;
  }
  const auto key = [](int64_t a, int64_t b, int64_t c, int64_t d) { return ((a * 1000 + b * 10 + c) * 10000) + d; };
  end.updateReached = key(c1, c2, c3, c4) >= key(s1, s2, s3, s4);
}

int Run(const player::PlayerOptions& options) {
  hx::ResetProcessState();
  BaseConfig::debugOutPut = options.debugOutput;
  const hx::BuildSettings& settings = player::PlayerSetup::LoadSettings(options.settings);
  native::HostProfile profile = options.profile.empty() ? native::HostProfile{} : native::HostProfile::Load(options.profile);
  player::PlayerSetup::ApplyChannel(settings, profile);
  engine::EngineLog::SetEcho(true);

  engine::WorldOptions worldOptions;
  worldOptions.clock = std::make_unique<engine::RealClock>();
  if (!options.data.empty()) worldOptions.root = std::filesystem::absolute(options.data);
  engine::World world(std::move(worldOptions));
  // The system's statics (the resource manager's cache among them) go while the world they refer to lives.
  struct StaticsGoFirst {
    ~StaticsGoFirst() { hx::ResetProcessState(); }
  } staticsGoFirst;
  player::PlayerSetup::ChoosePlatform(world, options.platform, profile);
  if (!options.package.empty()) player::PlayerSetup::UsePackage(world, options.package);
  const native::HostClasses host = native::RegisterHostClasses(engine::java::Registry::Current(), profile);
  player::StartupReport report(options.report, &LoginBGView::ShownDescText);
  player::StartupWatch watch(report, std::chrono::duration<double>(options.stallSeconds));

  // The engine's start hook, then the first scene, whose root object carries the entry.
  HxGameEntry::OnGameStart();
  player::FirstScene::Load(world, options.scene, settings.buildVersion);

  using Clock = std::chrono::steady_clock;
  const auto frameBudget = options.targetFrameRate > 0
                               ? std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(1.0 / options.targetFrameRate))
                               : Clock::duration::zero();
  const auto started = Clock::now();
  auto nextFrame = started;
  player::RunEnd end;
  auto done = [&] {
    if (world.application().quitRequested() || end.stalled) return true;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) return true;
    if (options.frames > 0) return world.time().frameCount >= options.frames;
    return options.seconds > 0 && elapsed >= options.seconds;
  };
  while (!done()) {
    world.Step();
    report.Poll(world.time().frameCount);
    end.stalled = watch.Poll(world.time().frameCount, Clock::now());
    if (frameBudget > Clock::duration::zero()) {
      nextFrame += frameBudget;
      // A frame that ran long is not made up for by a burst of short ones.
      const auto now = Clock::now();
      if (nextFrame < now) nextFrame = now;
      std::this_thread::sleep_until(nextFrame);
    }
  }
  end.frames = world.time().frameCount;
  end.quit = world.application().quitRequested();
  end.updateHandedOver = watch.updateHandedOver();
  end.loginView = watch.loginViewOpened();
  end.lastError = watch.lastError();
  ReadVersions(end);
  report.Exit(end);
  // What the screen shows as the player stops: the demo's game scene once its conversation has ended.
  if (!options.screenshot.empty()) {
    try {
      widgets::ScreenCapture::WritePng(world, options.screenshot);
    } catch (const std::exception& e) {
      throw std::runtime_error("cannot write the screenshot " + options.screenshot.string() + ": " + e.what());
    }
    std::printf("hxplayer: screenshot written to %s\n", options.screenshot.string().c_str());
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("hxplayer: ran %d frames in %.3f s of real time (%.1f fps), game time %.3f s, %zu behaviours\n",
              world.time().frameCount, elapsed, elapsed > 0 ? world.time().frameCount / elapsed : 0.0,
              world.time().time, world.behaviourCount());
  if (end.stalled) {
    std::fprintf(stderr, "hxplayer: %s\n", end.stalled->c_str());
    return kStalled;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Lines in the order they were written, also when both streams go to one file.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  player::PlayerOptions options;
  try {
    options = player::PlayerOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.help) options.CheckPaths();
  } catch (const player::OptionError& e) {
    std::fprintf(stderr, "hxplayer: %s\nhxplayer: --help lists the options\n", e.what());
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
