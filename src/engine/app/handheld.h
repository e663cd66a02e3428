#pragma once
// The handheld device's own services: the vibration motor (recorded by the application, never run here).

namespace engine {

class Handheld {
 public:
  // Recorded on the current world's application.
  static void Vibrate();
};

}  // namespace engine
