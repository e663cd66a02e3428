#pragma once
// The server configuration reply as the client keeps it: the configuration request fills it, the hot-update
// controller works from it and the scripts read it. Scripts know it as DynamicDownload.DynamicUpdateInfo.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

class DynamicUpdateInfo {
 public:
  enum class ShareUrlType : int32_t { Download = 0, Gift = 1, Image = 2, Max = 3 };

  DynamicUpdateInfo();

  int32_t serverStatus() const { return m_serverStatus; }
  void set_serverStatus(int32_t value) { m_serverStatus = value; }
  bool updatem() const { return updatem_; }
  void set_updatem(bool value) { updatem_ = value; }
  const std::optional<std::string>& updateinstall() const { return updateinstall_; }
  void set_updateinstall(std::optional<std::string> value) { updateinstall_ = std::move(value); }
  bool getHttpF() const { return getHttpF_; }
  void set_getHttpF(bool value) { getHttpF_ = value; }

  // The empty text when there are no share URLs; otherwise part `type` (from 0) of `shareurl` split at ";",
  // the empty text for a number outside the parts.
  std::string ShareUrl(ShareUrlType type) const { return ShareUrl(static_cast<int32_t>(type)); }
  std::string ShareUrl(int32_t type) const;

  int32_t m_serverStatus = 0;
  std::optional<std::string> version;
  std::optional<std::string> resurl;
  std::optional<std::string> sMainSiteResUrl;
  std::optional<std::string> appurl;
  std::optional<std::string> sMainSiteApkUrl;
  std::optional<std::string> apkmd5;
  // Shared: the scripts hold it as a live map, and the file-list sync fills it.
  std::shared_ptr<std::map<std::string, std::string>> withoutFiles = std::make_shared<std::map<std::string, std::string>>();
  float coolDown_Ostav = 300;
  float coolDown_Other = 300;
  bool isTest = false;
  std::optional<std::string> gameID;
  int32_t TrasStatus = 0;
  std::optional<std::string> shareurl;
  int32_t UpgradeDisabled = 0;
  bool updateAPKInside = true;

 private:
  bool updatem_ = false;
  std::optional<std::string> updateinstall_;
  bool getHttpF_ = false;
};
