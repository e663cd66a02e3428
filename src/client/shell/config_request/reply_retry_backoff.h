#pragma once
// How long the configuration request waits before asking again after a reply that gave no record (an
// error page, text that does not decipher, no JSON, no "data"): 0.1 s the first time, then twice as long
// each time up to 30 s, so a server answering every request with an error sees a bounded rate. A network
// failure keeps its 0.1 s retry; a reply that yields a record starts the count again.

class ReplyRetryBackoff {
 public:
  static constexpr float kFirstSeconds = 0.1f;
  static constexpr float kMaxSeconds = 30.0f;

  float Next() {
    const float delay = next_;
    next_ = next_ * 2 > kMaxSeconds ? kMaxSeconds : next_ * 2;
    return delay;
  }
  void Reset() { next_ = kFirstSeconds; }

 private:
  float next_ = kFirstSeconds;
};
