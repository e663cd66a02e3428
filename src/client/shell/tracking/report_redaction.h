#pragma once
// What an uploaded report must never carry: the two cipher keys and the tracking salt of the build
// settings, the purchase data the scripts last sent or received, and the values of token fields
// ("access_token=…", "\"token\":\"…\""). Each is replaced by its redacted form (hx::RedactSecret), so reports
// stay tell-apart-able without revealing anything.

#include <string>

class ReportRedaction {
 public:
  static std::string Apply(std::string text);
};
