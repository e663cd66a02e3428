/*
 * Builds the error report's form text and its posted body, and formats the two times that go into
 * it. Body enciphers what Text returns, so the fields must be filled in before it is called.
 */
#include "client/shell/tracking/error_report_form.h"

#include <cmath>

#include "client/core/ciphers/des_helper.h"
#include "client/core/text/composite_format.h"

std::string ErrorReportForm::Text() const {
  return hx::FormatV(
      "Action=setGameError&_time={0}&KindID={1}&GameID={2}&ditch={3}&version={4}&sendTimes={5}&ErrorCon={6}&imei={7}",
      1, kindID, gameID, ditch, version, sendTimes, errorCon, imei);
}

std::string ErrorReportForm::Body(const std::string& desStringKey) const {
  return "pack=" + TemplatePlugins::Utility::DESHelper::EncodeString(Text(), desStringKey);
}

std::string ErrorReportForm::SendTimes(const hx::TickDateTime& local) {
  // Hours 0 and 12 both become 12, and 15 becomes 3, which D2 pads to "03".
  const int32_t hour12 = local.Hour() % 12 == 0 ? 12 : local.Hour() % 12;
  return hx::FormatV("{0:D4}{1:D2}{2:D2}{3:D2}{4:D2}{5:D2}", local.Year(), local.Month(), local.Day(), hour12,
                     local.Minute(), local.Second());
}

std::string ErrorReportForm::TimeSinceStart(double seconds) {
  // Guarded: a run of 30 million years is as far as the conversion goes.
  const int64_t t = std::isfinite(seconds) && seconds > 0 ? static_cast<int64_t>(std::fmin(seconds, 1e15)) : 0;
  // 3723.9 seconds are cut to 3723: 3723 / 3600 = 1, the remaining 123 / 60 = 2, and 3723 % 60 =
  // 3, so "01:02:03".
  return hx::FormatV("{0:D2}:{1:D2}:{2:D2}", t / 3600, t % 3600 / 60, t % 60);
}

std::string ErrorReportForm::WithTimeSuffix(const std::string& text, double secondsSinceStart) {
  return text + " - time:(" + TimeSinceStart(secondsSinceStart) + ")";
}
