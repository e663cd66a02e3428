// libFuzzer target for the server configuration reply. The first byte chooses what the rest is: even, the
// body as it arrives (DES text); odd, the JSON inside it, enciphered with the test build settings' key
// first, so the fuzzer reaches the reply's keys. Read never throws, and a reply either fills a record or
// leaves none.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/core/ciphers/des_helper.h"
#include "client/core/config/build_settings.h"
#include "client/shell/config_request/config_reply_reader.h"
#include "client/testing/fuzz_world.h"
#include "client/update/controller/dynamic_update_info.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  hx::testing::FuzzWorld();
  std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 1) {
    body = TemplatePlugins::Utility::DESHelper::EncodeString(body, hx::BuildSettings::Get().desStringKey);
  }
  std::shared_ptr<DynamicUpdateInfo> dui;
  std::optional<std::string> tempVersion;
  bool recvData = false;
  std::shared_ptr<std::vector<std::string>> servers, serversTemp;
  int32_t index = -1, indexTemp = -1;
  std::string debugDevices;
  ConfigReplyReader::Read(body, ConfigReplyTarget{dui, tempVersion, recvData, servers, index, serversTemp, indexTemp,
                                                  debugDevices});
  if (recvData && !dui) __builtin_trap();  // a complete reply always made its record
  return 0;
}
