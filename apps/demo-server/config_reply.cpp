/*
 * Builds the platform's configuration reply and enciphers it. Document combines fixed flags with
 * values from the demo config, the build settings and the login server's address; Body serializes
 * that document and encodes it with the settings' string key. Nothing is kept between calls.
 */
#include "config_reply.h"

#include "client/core/ciphers/des_helper.h"

namespace demo {

// The ordered JSON type keeps the keys in the order they are assigned here.
nlohmann::ordered_json ConfigurationReply::Document(const DemoConfig& config, const hx::BuildSettings& settings,
                                                    const std::string& loginServer) {
  // Texts where the client reads texts, a number only for "dwUpdate": the client refuses other types.
  nlohmann::ordered_json data;
  // Throws when the version does not fit the digit form, so no reply is built from it.
  data["version"] = config.VersionDigits();
  data["UrlAddress"] = settings.applicationDownloadBase;
  data["StoreUpgradeURL"] = settings.dataDownloadBase;
  data["BackupUrlAddress"] = "";
  data["ShareURL"] = settings.h5GameUrl;
  data["dwUpdate"] = 1;
  data["LoginServer"] = loginServer;
  data["LoginServerTemp"] = loginServer;
  data["ip"] = "127.0.0.1";
  data["gameID"] = config.gameId;
  data["isTestAds"] = "0";
  data["TrasStatus"] = "0";
  data["DebugDevice"] = "";
  data["UpdateMs"] = "0";
  data["UpdateInstall"] = "";
  data["UpgradeDisabled"] = "0";
  // The visibility words travel as decimal texts: bit 37 alone gives "137438953472" and bit 30
  // alone "1073741824".
  data["hideContent"] = std::to_string(kWord0);
  data["newhideContent"] = std::to_string(kWord1);
  data["H5GameURL"] = settings.h5GameUrl;
  data["ApkMd5"] = "";
  data["MainSiteApkUrl"] = "";
  data["updateInPackage"] = "1";
  nlohmann::ordered_json document;
  document["status"] = 1;
  document["data"] = std::move(data);
  return document;
}

std::string ConfigurationReply::Body(const DemoConfig& config, const hx::BuildSettings& settings,
                                     const std::string& loginServer) {
  return TemplatePlugins::Utility::DESHelper::EncodeString(Document(config, settings, loginServer).dump(),
                                                           settings.desStringKey);
}

}  // namespace demo
