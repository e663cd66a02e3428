#pragma once
// The channel configuration: the settings this distribution build carries on the native side, read once
// as one JSON text at the first Instance() (the entry's creation) and unchanged for the life of the
// process. Keys missing from the configuration keep their defaults; a value of the wrong kind ends the
// reading there (earlier keys keep what they read, that key and the later ones their defaults).
//
// For the entry component:
//   const ChannelBridge& channel = ChannelBridge::Instance();
//   if (channel.Version()) buildVersion = *channel.Version();
//   if (channel.Bugly()) ...;  Common.RequestTokeId reads channel.ChannelID().

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "client/platform/channel/channel_interface.h"

class ChannelBridge {
 public:
  using Table = std::shared_ptr<const nlohmann::json>;

  // The native side; made when the class is first used (a ChannelAndroid).
  static std::shared_ptr<ChannelInterface> channel();
  // Made and filled on first use, without a lock.
  static ChannelBridge& Instance();
  static void ResetStatics();

  // A bridge that has read nothing (the scripts may make one).
  ChannelBridge() = default;

  // The whole decoded object; none when nothing decoded.
  const Table& Data() const { return data; }
  const std::optional<std::string>& ProductName() const { return productName; }
  const std::optional<std::string>& ChannelName() const { return channelName; }
  const std::optional<std::string>& PublishedVersion() const { return publishedVersion; }
  uint32_t ChannelID() const { return channelID; }
  uint32_t ChannelType() const { return channelType; }
  bool NeedChannelAccountAutoLogin() const { return needChannelAccountAutoLogin; }
  uint32_t ChannelPlatformType() const { return channelPlatformType; }
  bool NeedBindSDKAfterPurchase() const { return needBindSDKAfterPurchase; }
  const std::optional<std::string>& ChannelAccountIDPrefix() const { return channelAccountIDPrefix; }
  // Never read from the configuration: always 0 (GetPayType asks the native side).
  uint32_t PayType() const { return payType; }
  bool IsMain() const { return isMain; }
  bool NeedUseChannelQuit() const { return needUseChannelQuit; }
  bool NoQRBLabel() const { return noQRBLabel; }
  bool LoadDetail() const { return loadDetail; }
  bool NeedChannelAutoLogin() const { return needChannelAutoLogin; }
  bool Bugly() const { return bugly; }
  // Replaces the entry's build version text when present.
  const std::optional<std::string>& Version() const { return version; }

  // The native text, fetched afresh each call ("" without the native side); the settings stay.
  std::string GetDataFromNative() const;
  // The native answer; 1 without the native side or when the call fails.
  int32_t GetPayType(int32_t platformType) const;
  // Nothing without the native side; failures are swallowed.
  void DoAction(int32_t actionID, const std::string& param) const;

  // Fills the settings from one configuration text (what Instance() does with the native text).
  void ReadConfiguration(const std::string& text);

 private:
  Table data;
  std::optional<std::string> productName;
  std::optional<std::string> channelName;
  std::optional<std::string> publishedVersion;
  uint32_t channelID = 0;
  uint32_t channelType = 0;
  bool needChannelAccountAutoLogin = false;
  uint32_t channelPlatformType = 0;
  bool needBindSDKAfterPurchase = false;
  std::optional<std::string> channelAccountIDPrefix;
  uint32_t payType = 0;
  bool isMain = false;
  bool needUseChannelQuit = false;
  bool noQRBLabel = false;
  bool loadDetail = false;
  bool needChannelAutoLogin = false;
  bool bugly = false;
  std::optional<std::string> version;
};
