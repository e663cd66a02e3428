#pragma once
// The last successful result per platform and action, kept for the life of the process, with the names of
// the members the native module puts into a result. The store and the listeners share the same result
// objects. Main thread.

#include <cstdint>
#include <map>
#include <string>

#include "client/platform/sdk/sdk_types.h"

namespace Varlin::Utils::Sdk::Ostav {

class SDKUtilRequestResults {
 public:
  static inline const std::string ACCOUNT_ID = "accountId";
  static inline const std::string FIGUREURL_1 = "figureurl_1";
  static inline const std::string FIGUREURL_2 = "figureurl_2";
  static inline const std::string NICKNAME = "nickname";
  static inline const std::string CITY = "city";
  static inline const std::string GENDER = "gender";
  static inline const std::string AUTHORIZED_EXTRA = "authorizedExtra";
  static inline const std::string YSDK_OpenKey = "openKey";
  static inline const std::string YSDK_Pf = "pf";
  static inline const std::string YSDK_PfKey = "pfKey";
  static inline const std::string OPPO_Channel = "channel";
  static inline const std::string OPPO_Adid = "adid";
  static inline const std::string MASTERKEY_EXDATA = "exdate";
  static inline const std::string VIVO_Adid = "Vivo_adid";
  static inline const std::string VIVO_orderNo = "Vivo_orderNo";

  using ActionResults = std::map<int32_t, ResultData>;
  // platform -> action -> result members.
  std::map<int32_t, ActionResults> requestResults;

  ResultData Get(int32_t type, PlatformAction action) const;
  // Keeps `result` under (type, action), replacing the earlier one. A user-information result's text
  // "nickname" is kept with its emoji removed; the kept object is returned (route that one).
  ResultData Set(int32_t type, PlatformAction action, ResultData result);
  const std::map<int32_t, ActionResults>& RequestResults() const { return requestResults; }
  // The whole store as one JSON object {"platform": {"action": result}}, for the scripts (a copy).
  ResultData RequestResultsTable() const;

  std::string FilterEmoji(const std::string& content) const;
  static bool isEmojiCharacter(char16_t c);
};

}  // namespace Varlin::Utils::Sdk::Ostav
