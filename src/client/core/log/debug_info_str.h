#pragma once
// Texts only the debug console shows. Each is absent until written; all main-thread only.
// purchasePostData and purchaseCallBackInfo hold purchase data: whoever shows or logs them redacts them
// (hx::RedactSecret), the record itself keeps what the scripts wrote.

#include <optional>
#include <string>

class DebugInfoStr {
 public:
  static inline std::optional<std::string> httpRequestURL;
  static inline std::optional<std::string> httpRequestTxT;
  static inline std::optional<std::string> purchasePostData;
  static inline std::optional<std::string> purchaseCallBackInfo;

  static void ResetStatics();
};
