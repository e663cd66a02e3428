// hxplayer: the headless player. Runs the frame loop on the real clock for a number of frames or seconds
// and reports what it did.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/application.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/text/decimal.h"

namespace {

struct PlayerOptions {
  int frames = 0;
  double seconds = 0;
  int targetFrameRate = 60;
};

void PrintUsage() {
  std::puts(
      "usage: hxplayer [--frames N | --seconds S] [--fps N]\n"
      "  --frames N   run N frames (default: 300 when no --seconds)\n"
      "  --seconds S  run for S seconds of real time\n"
      "  --fps N      target frame rate (default 60; 0 runs unthrottled)");
}

bool ParseOptions(int argc, char** argv, PlayerOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--help" || arg == "-h") {
      PrintUsage();
      std::exit(0);
    } else if (arg == "--frames") {
      const char* v = next();
      const auto frames = v == nullptr ? std::nullopt : engine::ParseDecimal<int>(v);
      if (!frames || (options.frames = *frames) <= 0) return false;
    } else if (arg == "--seconds") {
      const char* v = next();
      if (v == nullptr || (options.seconds = std::atof(v)) <= 0) return false;
    } else if (arg == "--fps") {
      const char* v = next();
      const auto rate = v == nullptr ? std::nullopt : engine::ParseDecimal<int>(v);
      if (!rate || (options.targetFrameRate = *rate) < 0) return false;
    } else {
      return false;
    }
  }
  if (options.frames == 0 && options.seconds == 0) options.frames = 300;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  PlayerOptions options;
  if (!ParseOptions(argc, argv, options)) {
    PrintUsage();
    return 2;
  }
  engine::EngineLog::SetEcho(true);

  engine::WorldOptions worldOptions;
  worldOptions.clock = std::make_unique<engine::RealClock>();
  engine::World world(std::move(worldOptions));

  using Clock = std::chrono::steady_clock;
  const auto frameBudget = options.targetFrameRate > 0
                               ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / options.targetFrameRate))
                               : Clock::duration::zero();
  const auto started = Clock::now();
  auto nextFrame = started;
  auto done = [&] {
    if (world.application().quitRequested()) return true;
    if (options.frames > 0) return world.time().frameCount >= options.frames;
    return std::chrono::duration<double>(Clock::now() - started).count() >= options.seconds;
  };
  while (!done()) {
    world.Step();
    if (frameBudget > Clock::duration::zero()) {
      nextFrame += frameBudget;
      std::this_thread::sleep_until(nextFrame);
    }
  }
  const double elapsed = std::chrono::duration<double>(Clock::now() - started).count();
  std::printf("hxplayer: ran %d frames in %.3f s of real time (%.1f fps), game time %.3f s, %zu behaviours\n",
              world.time().frameCount, elapsed, elapsed > 0 ? world.time().frameCount / elapsed : 0.0,
              world.time().time, world.behaviourCount());
  return 0;
}
