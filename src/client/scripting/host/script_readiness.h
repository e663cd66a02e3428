#pragma once
// Whether the scripts may be called: the script host sets it once "Main" and the SDK wiring have run and
// clears it when it disposes of the state. Its own small piece, so what the host feeds at start (the message
// sink) can read it without needing the host. Main thread only.

class ScriptReadiness {
 public:
  static inline bool inited = false;
};
