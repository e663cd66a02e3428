#pragma once
// The error report as the platform API reads it: the form text "Action=setGameError&…", enciphered with
// the string cipher and posted as "pack=" followed by the cipher text. The fields are not escaped: the
// server parses the form text as it stands.

#include <cstdint>
#include <string>

#include "client/core/text/tick_date_time.h"

struct ErrorReportForm {
  uint32_t kindID = 0;    // CommonVariable.GameId
  int32_t gameID = 0;     // DataForKesp.GameID
  uint32_t ditch = 0;     // the channel id
  std::string version;    // the client version
  std::string sendTimes;  // SendTimes(now)
  std::string errorCon;   // the error text with its time suffix
  std::string imei;       // the device digest, "000000" when there is none

  std::string Text() const;
  // "pack=" and the DES text of Text().
  std::string Body(const std::string& desStringKey) const;

  // "yyyyMMddhhmmss" with the hour on the 12-hour clock (01 to 12, no marker): what the server expects.
  static std::string SendTimes(const hx::TickDateTime& local);
  // "hh:mm:ss" of the whole seconds since start; the hours may run past two digits.
  static std::string TimeSinceStart(double seconds);
  // The text as sent: the error, " - time:(", the time since start and ")".
  static std::string WithTimeSuffix(const std::string& text, double secondsSinceStart);
};
