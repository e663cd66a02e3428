// The entry's server configuration request: attempts until a reply yields an update-info record,
// alternating the API host's domain and direct-address forms after network failures, and the choice of
// the login server from the reply.

#include <string>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/config/common.h"
#include "client/core/config/platform.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/log/log_manager.h"
#include "client/core/startup/init_game_progress_manager.h"
#include "client/core/text/composite_format.h"
#include "client/core/text/float_message_sink.h"
#include "client/core/versions/commons.h"
#include "client/core/versions/version_numbers.h"
#include "client/platform/device/device_interface.h"
#include "client/shell/config_request/config_reply_reader.h"
#include "client/shell/config_request/login_server_list.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/ui/messages/message_box.h"
#include "client/update/controller/dynamic_download.h"
#include "client/update/controller/dynamic_update_info.h"
#include "engine/app/application.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/log/engine_log.h"
#include "engine/web/web_request.h"

using TemplatePlugins::Log::LogManager;

namespace {

// Frame time an attempt may take before it counts as a network failure.
constexpr float kAttemptSeconds = 15;
// Fixed, unlike the growing delay after a reply without a record; the retry it starts goes to the
// other address form.
constexpr float kNetworkRetrySeconds = 0.1f;
// At this many counted network failures the device's settings are offered in place of a timed
// retry, and the count starts again.
constexpr int32_t kFailuresPerSettingsOffer = 3;

}  // namespace

// Stops the attempt under way before starting another, so two requests never write the entry's
// fields side by side.
void HxGameEntry::ActivityGameEntry() {
  if (ct) Commons::StopCoroutine(ct);
  // The coroutine holds a shared pointer to the entry, so its memory stays valid across
  // suspensions even if the scene object is destroyed meanwhile.
  ct = Commons::StartCoroutine(DoHttpRequest(SharedAs<HxGameEntry>()));
}

// Reads the version from Commons, so GetVersion has to run first. The address form follows
// useIPDircetConnect as it stands now; a later failure flips it for the next call.
std::string HxGameEntry::GetHttpGetUrl() const {
  const std::string base = useIPDircetConnect ? CommonVariable::HttpPlatformUrlApi_IP() : CommonVariable::HttpPlatformUrlApi();
  return base + hx::FormatV("clientupdate/apiindex?KindID={0}&k={1}&c={2}&v={3}&limit={4}&mac={5}&buildversion={6}",
                            CommonVariable::GameId, CommonVariable::ClientKind, Common::GetTokeId(),
                            Commons::IntVersion(), 0, "", strBuildVersion);
}

void HxGameEntry::GetVersion() {
  if (engine::World::Current().application().isEditor()) {
    Commons::set_version(strBuildVersion);
  } else {
    Commons::LoadVersion(strBuildVersion);
  }
}

// Makes one attempt and never loops. A network failure goes to HttpRequestFailed, and a body goes
// through InitDuiData. Where no record results, the state becomes OpenApn, in which OnRetryMessage
// starts the next attempt through ActivityGameEntry.
engine::Task HxGameEntry::DoHttpRequest(std::shared_ptr<HxGameEntry> self) {
  InitGameProgressManager::Instance().AddProgress(E_INITGAME_ACTION::CHECKUPDATE, 0);
  bool timedOut = false;
  float timer = 0;
  fMessageWaitTimeDefine = kAttemptSeconds;
  fMessageWaitTime = kAttemptSeconds;
  // Must come before the URL is built, which carries the version.
  GetVersion();
  const std::string url = GetHttpGetUrl();
  DebugInfoStr::httpRequestURL = url;
  if (BaseConfig::debugOutPut) LogManager::GetInstance().warning("GetHttpRequest ---- defaultUrl: {0}", url);

  auto request = engine::WebRequest::Get(url);
  request->SendWebRequest();
  // isDone is asked before the limit, so a request that finishes during the frame that passes 15
  // seconds still counts as answered. The time is a sum of frame times, not a wall clock.
  while (!request->isDone()) {
    if (timer > kAttemptSeconds) {
      timedOut = true;
      break;
    }
    timer += engine::World::Current().time().deltaTime;
    co_await engine::NextFrame{};
  }
  // The entry may have been destroyed during the wait; nothing below may touch it then.
  if (!engine::Alive(self)) co_return;

  if (!timedOut && !request->isNetworkError()) {
    // The status is not looked at: an error page is read like any body, and yields no record.
    const std::string body = request->text();
    DebugInfoStr::httpRequestTxT = body;
    // Read reports no result, so the outcome is judged by dui. A record whose keys failed part-way
    // counts as arrived here, and StartNetWork turns it down later through getHttpF.
    InitDuiData(body);
    request->Dispose();
    if (!dui) {
      // OpenApn is what makes the retry message ask again; in Running it would only lift the
      // pause. The waits run 0.1, 0.2, 0.4 and so on to 25.6, then 30 seconds.
      currentState = RunState::OpenApn;
      Invoke(kRetryMessage, replyRetry_.Next());
    } else {
      replyRetry_.Reset();
      // Only the retry state is undone, so a state set elsewhere is kept.
      if (currentState == RunState::OpenApn) currentState = RunState::Running;
      // Comes last, so that whoever is woken finds the record stored and the state settled.
      updateInfoArrived_.NotifyAll();
    }
    co_return;
  }

  if (engine::World::Current().application().platform() == engine::RuntimePlatform::IPhonePlayer) {
    // On iOS the failure is handled three seconds later. This is another suspension, so the entry
    // has to be checked again after it.
    co_await engine::WaitForSeconds{3};
    if (!engine::Alive(self)) co_return;
  }
  // Passes the URL that was tried, because the call flips the address form. The error text is read
  // before the request is disposed.
  HttpRequestFailed(url, request->error());
  request->Dispose();
}

// Failures one and two each schedule a retry after 0.1 seconds. The third opens the device's
// settings with the retry message and sets no timer, so the next attempt waits for that message.
void HxGameEntry::HttpRequestFailed(const std::string& defaultUrl, const std::string& error) {
  if (++mHttpFailedCnt >= kFailuresPerSettingsOffer) {
    mHttpFailedCnt = 0;
    CS::DeviceInterface::OpenDeviceApn(gameObject()->name(), "", kRetryMessage);
    mBoApnOpen = true;
    currentState = RunState::OpenApn;
  } else {
    currentState = RunState::OpenApn;
    Invoke(kRetryMessage, kNetworkRetrySeconds);
  }
  if (BaseConfig::debugOutPut) {
    const std::string text = defaultUrl + "请求http失败了!!!!!!!!  errcode:" + error;
    engine::EngineLog::Error(text);
    SendErrorMessage(text);
  }
  // Has to precede the flip, since it reports that the direct address just tried has failed.
  if (useIPDircetConnect) SendErrorMessage(defaultUrl + " 直连失败, 尝试新地址...");
  // Starting from the domain, the attempts go domain, direct, domain, and after the settings offer
  // direct again, as three is odd.
  useIPDircetConnect = !useIPDircetConnect;
}

// Only OpenApn leads to a new request. In Running the message just resumes the game, and in other
// states it does no more than clear the settings flag.
void HxGameEntry::OnRetryMessage() {
  mBoApnOpen = false;
  if (currentState == RunState::Running) {
    set_Pause(false);
  } else if (currentState == RunState::OpenApn) {
    ActivityGameEntry();
  }
}

// The target refers to the entry's own fields, so Read writes straight into them, and what it
// stored before a failing key stays in the entry.
void HxGameEntry::InitDuiData(const std::optional<std::string>& text) {
  ConfigReplyReader::Read(text, ConfigReplyTarget{dui, tempVersion_, recvData_, urlLServerAdressArr, m_iServerIndex,
                                                  urlLServerAdressArrTemp, m_iServrIndexTemp, machineIDDebug});
}

// --- The login server.

std::string HxGameEntry::urlLServer() const { return LoginServerList::Host(urlLServerAdressArr, m_iServerIndex, "localhost"); }
// Throws when the chosen entry has no numeric port, so ChooseLoginServer and its callers can throw
// too.
int32_t HxGameEntry::LServerPort() const { return LoginServerList::Port(urlLServerAdressArr, m_iServerIndex); }
std::string HxGameEntry::urlLServerTemp() const {
  return LoginServerList::Host(urlLServerAdressArrTemp, m_iServrIndexTemp, "127.0.0.1");
}
int32_t HxGameEntry::LServerPortTemp() const { return LoginServerList::Port(urlLServerAdressArrTemp, m_iServrIndexTemp); }

void HxGameEntry::ChooseLoginServer(bool log) {
  if (LoginServerList::ServerIsOlder(tempVersion_, Commons::version())) {
    if (log) LogManager::GetInstance().warning("StartNetWork111111111 - ");
    gameserverIp = urlLServerTemp();
    gameserverPort = LServerPortTemp();
  } else {
    if (log) LogManager::GetInstance().warning("StartNetWork22222222 - ");
    gameserverIp = urlLServer();
    gameserverPort = LServerPort();
  }
}

void HxGameEntry::StartNetWork() {
  // An absent version is not "no version" here: it counts as 0.0.0 and still chooses a list. Only
  // an empty text or "0" keeps the previous address.
  const bool noVersion = tempVersion_ && (tempVersion_->empty() || *tempVersion_ == "0");
  if (noVersion) {
    LogManager::GetInstance().error("tempVersion[\"{0}\"]", *tempVersion_);
  } else {
    ChooseLoginServer(true);
  }
  int32_t c1 = 0, c2 = 0, c3 = 0, c4 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
  // The parts serve the log line only; the comparison below parses both versions again.
  if (!CommonVariable::GetVersion(Commons::version(), c1, c2, c3, c4)) c1 = c2 = c3 = 0;
  if (!CommonVariable::GetVersion(tempVersion_.value_or(std::string()), s1, s2, s3, s4)) s1 = s2 = s3 = 0;
  LogManager::GetInstance().warning("StartNetWork333333 - {0}AA{1}BB{2}CC{3}DD{4}EE{5}", c1, c2, c3, s1, s2, s3);
  CommonVariable::IsSubmitEnvironment = LoginServerList::ServerIsOlder(tempVersion_, Commons::version());

  // The record is the one held by the hot update, not the entry's own dui. The local copy keeps it
  // alive until the start is decided.
  const std::shared_ptr<DynamicUpdateInfo> record = DynamicDownload::dui;
  if (!record) throw std::runtime_error("StartNetWork: the hot update holds no configuration reply yet");
  // Without dynamicLoad the server status plays no part.
  if (BaseConfig::dynamicLoad && record->serverStatus() != 1) return;
  // Still true when a key of the reply failed, so the player gets a message and no connection is
  // made.
  if (record->getHttpF()) {
    MessageBox::Show1(TemplatePlugins::Utility::OstavEngineHelperFunc::GetLocalString(75), nullptr, "");
    return;
  }
  _game->startup(gameserverIp, gameserverPort);
}

void HxGameEntry::ReAllocationLoginIP() {
  if (engine::World::Current().application().platform() != engine::RuntimePlatform::WindowsEditor) {
    // Both indices move on, although only one list is used, so either list offers a new server if
    // the version rule later switches to it.
    m_iServerIndex = LoginServerList::Next(urlLServerAdressArr, m_iServerIndex);
    m_iServrIndexTemp = LoginServerList::Next(urlLServerAdressArrTemp, m_iServrIndexTemp);
    if (!tempVersion_ || (!tempVersion_->empty() && *tempVersion_ != "0")) {
      ChooseLoginServer(false);
    } else {
      // Cleared so that the lines below publish no server, in place of one that has just been
      // given up.
      gameserverIp.clear();
      gameserverPort = 0;
      hx::FloatMessageSink::Show(TemplatePlugins::Utility::OstavEngineHelperFunc::GetLocalString(471));
    }
  }
  Platform::PlatformIp = gameserverIp;
  Platform::PlatformPort = gameserverPort;
}
