#pragma once
// Where the world's time comes from. The virtual clock makes every timed rule testable without sleeping;
// the real clock drives the player.

#include <chrono>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds of real time elapsed since the clock was made.
  virtual double Now() const = 0;
  // Called by the world at the start of every frame (the virtual clock steps here).
  virtual void BeginFrame() {}
  // Wall-clock time at the moment the clock was made (for local and UTC dates).
  virtual std::chrono::system_clock::time_point StartWallTime() const = 0;
};

// Each frame advances real time by `frameDelta`; tests may also advance it by hand between frames.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double frameDelta = 1.0 / 60.0,
                        std::chrono::system_clock::time_point startWall = std::chrono::system_clock::time_point{
                            std::chrono::seconds{1767225600}})  // 2026-01-01 00:00:00 UTC
      : frameDelta_(frameDelta), startWall_(startWall) {}

  double Now() const override { return now_; }
  void BeginFrame() override { now_ += frameDelta_; }
  std::chrono::system_clock::time_point StartWallTime() const override { return startWall_; }

  void set_frameDelta(double seconds) { frameDelta_ = seconds; }
  double frameDelta() const { return frameDelta_; }
  // Moves time on without a frame; the next frame's delta includes it.
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0;
  double frameDelta_;
  std::chrono::system_clock::time_point startWall_;
};

class RealClock final : public Clock {
 public:
  RealClock() : start_(std::chrono::steady_clock::now()), startWall_(std::chrono::system_clock::now()) {}
  double Now() const override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  std::chrono::system_clock::time_point StartWallTime() const override { return startWall_; }

 private:
  std::chrono::steady_clock::time_point start_;
  std::chrono::system_clock::time_point startWall_;
};

}  // namespace engine
