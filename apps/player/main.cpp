// hxplayer: the headless player. Loads the build settings and the package, runs the frame loop on the
// real clock for a number of frames or seconds (or until the game quits) and reports what it did; with
// --report it writes the start-up as JSON lines (startup_report.h). See --help.

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "player_options.h"
#include "player_setup.h"
#include "startup_report.h"
#include "widgets/render/screen_capture.h"

namespace {

std::string DescribeByName(E_INITGAME_ACTION action, uint32_t percent) {
  return std::string(player::StartupReport::NameOf(action)) + " " + std::to_string(percent) + "%";
}

// Whether the player walks the game's start-up (the entry component and what it starts). Until it does,
// it runs the bare frame loop; the report says which, so the harness and its tests know what to expect.
constexpr bool kStartupWalk = false;
constexpr int kBareLoopFrames = 300;

int Run(const player::PlayerOptions& options) {
  if (!options.settings.empty()) player::PlayerSetup::LoadSettings(options.settings);
  if (!options.profile.empty()) player::PlayerSetup::CheckJsonFile(options.profile, "--profile");
  if (!options.scene.empty()) player::PlayerSetup::CheckJsonFile(options.scene, "--scene");
  engine::EngineLog::SetEcho(true);

  engine::WorldOptions worldOptions;
  worldOptions.clock = std::make_unique<engine::RealClock>();
  if (!options.data.empty()) worldOptions.root = std::filesystem::absolute(options.data);
  engine::World world(std::move(worldOptions));
  if (!options.package.empty()) player::PlayerSetup::UsePackage(world, options.package);
  player::StartupReport report(options.report, DescribeByName);

  using Clock = std::chrono::steady_clock;
  const auto frameBudget = options.targetFrameRate > 0
                               ? std::chrono::duration_cast<Clock::duration>(
                                     std::chrono::duration<double>(1.0 / options.targetFrameRate))
                               : Clock::duration::zero();
  const auto started = Clock::now();
  auto nextFrame = started;
  const int frames = options.frames > 0 || options.seconds > 0 || kStartupWalk ? options.frames : kBareLoopFrames;
  auto done = [&] {
    if (world.application().quitRequested()) return true;
    const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
    if (options.maxSeconds > 0 && elapsed >= options.maxSeconds) return true;
    if (frames > 0) return world.time().frameCount >= frames;
    return options.seconds > 0 && elapsed >= options.seconds;
  };
  while (!done()) {
    world.Step();
    report.Poll(world.time().frameCount);
    if (frameBudget > Clock::duration::zero()) {
      nextFrame += frameBudget;
      std::this_thread::sleep_until(nextFrame);
    }
  }
  report.Exit(world.time().frameCount, world.application().quitRequested(), kStartupWalk);
  // What the screen shows as the player stops (the login screen, once the start-up reaches it).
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
