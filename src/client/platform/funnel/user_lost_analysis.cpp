/*
 * Records how far the numbered steps have got and uploads each newly reached one. TriggerStep
 * raises currentStep and appends to UserLostEnums under queueMutex_; Update empties that list on a
 * frame and starts one Upload coroutine per step. Upload has a pool worker build the encrypted
 * body, posts it with retries, and hands a successful reply to HandleReply on the pool, which may
 * raise currentStep again without queuing anything. Both the step and the switch are atomics,
 * because game code, workers and the frame loop all touch them.
 */
#include "client/platform/funnel/user_lost_analysis.h"

#include <exception>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "client/core/ciphers/des_helper.h"
#include "client/core/common_variable.h"
#include "client/core/log/log_manager.h"
#include "client/core/prefs/cust_player_prefs.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/text/composite_format.h"
#include "client/core/text/json_numbers.h"
#include "client/core/versions/commons.h"
#include "client/platform/device/device_interface.h"
#include "engine/app/application.h"
#include "engine/app/system_info.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/text/bounded_json.h"
#include "engine/text/decimal.h"
#include "engine/threads/thread_pool.h"
#include "engine/web/web_request.h"

using TemplatePlugins::Log::LogManager;

namespace {

// The placeholders are filled by position from the argument list in BuildBody, so the two must
// change together: {3} takes the step and {4} the machine id.
constexpr const char* kQuery =
    "Action=setUserRunoffData&KindID={0}&ditch={1}&imei={2}&type={3}&TalkingDataID={4}&DeviceType={5}&version={6}"
    "&OpID={7}";

void LogException(const std::exception& e) {
  LogManager::GetInstance().error("{0}{1}", std::string(e.what()), CommonVariable::GetStackTrace());
}

// The member's text form read as a decimal int32, as the server may send either a number or its text.
int32_t ReplyInt32(const nlohmann::json& value) {
  const auto number = engine::ParseDecimal<int32_t>(hx::JsonTextForm(value));
  if (!number) throw std::invalid_argument("Input string was not in a correct format.");
  return *number;
}

}  // namespace

std::shared_ptr<UserLostAnalysis> UserLostAnalysis::Instance() {
  // This acquire pairs with the release store below, so a thread that sees the pointer also sees
  // the filled deviceId, deviceModel and OpID.
  std::shared_ptr<UserLostAnalysis> current = m_instance.load(std::memory_order_acquire);
  // The pointer stays non-null after the scene object is destroyed, because m_instance still owns
  // the component; only the Alive test notices that.
  if (current && engine::Alive(current)) return current;
  engine::World& world = engine::World::Current();
  if (!world.IsMainThread()) {
    throw std::logic_error("UserLostAnalysis is made on the main thread; reach UserLostAnalysis::Instance() there first");
  }
  auto made = world.CreateObject("UserLostAnalysis")->AddComponent<UserLostAnalysis>();
  made->deviceId = CS::DeviceInterface::GetDeviceID();
  made->deviceModel = world.systemInfo().deviceModel();
  made->OpID = CustPlayerPrefs::GetUserLostAnalysisOpID();
  m_instance.store(made, std::memory_order_release);
  return made;
}

void UserLostAnalysis::ResetStatics() {
  // The furthest step and the queue live in the recorder, so after this the next Instance() starts
  // from 300 with an empty queue. The old scene object is not destroyed here.
  m_instance.store(nullptr);
  isActive.store(true);
  requestTimeoutSeconds = 15;
}

bool UserLostAnalysis::RaiseTo(int32_t step) {
  int32_t seen = currentStep.load(std::memory_order_acquire);
  while (step > seen) {
    // A failed exchange reloads `seen`, so the loop tests again against the newest value. With
    // step 450 and seen 400, if another thread stores 500 first, the exchange fails, seen becomes
    // 500 and the result is false.
    if (currentStep.compare_exchange_weak(seen, step, std::memory_order_acq_rel)) return true;
  }
  return false;
}

void UserLostAnalysis::TriggerStep(int32_t step) {
  if (!isActive.load(std::memory_order_acquire)) return;
  // Most steps arrive late: those cost one comparison, no lock.
  if (step <= currentStep.load(std::memory_order_acquire)) return;
  // The raise and the append under one lock, so the queue stays in the order the steps were reached.
  std::lock_guard lock(queueMutex_);
  // The test above ran without the lock, so RaiseTo decides again: of two threads bringing 400 at
  // once, just one gets true and appends. HandleReply and TriggerStepSyn raise without this lock,
  // which is why the exchange is still needed inside it.
  if (RaiseTo(step)) UserLostEnums.push_back(step);
}

void UserLostAnalysis::JavaTriggerStep(E_USERLOST_STEP step) {
  if (!isActive.load(std::memory_order_acquire)) return;
  try {
    if (engine::World::Current().application().platform() == engine::RuntimePlatform::Android) {
      CS::DeviceInterface::triggerStep(static_cast<int32_t>(step));
    } else {
      // Instance() may throw when a worker finds no recorder; the catch below turns that into a
      // log entry and the step is lost.
      Instance()->TriggerStep(step);
    }
  } catch (const std::exception& e) {
    LogException(e);
  }
}

std::shared_ptr<engine::Coroutine> UserLostAnalysis::TriggerStepSyn(int32_t step) {
  RaiseTo(step);
  return nullptr;
}

std::vector<int32_t> UserLostAnalysis::QueuedSteps() const {
  std::lock_guard lock(queueMutex_);
  return UserLostEnums;
}

void UserLostAnalysis::Update() {
  if (!isActive.load(std::memory_order_acquire)) return;
  std::vector<int32_t> steps;
  {
    std::lock_guard lock(queueMutex_);
    // The swap leaves the member empty and frees the lock before any coroutine starts. A step
    // recorded from here on waits for the next frame.
    steps.swap(UserLostEnums);
  }
  // Each coroutine holds this shared pointer, so the recorder's memory outlives its scene object
  // while an upload is pending.
  auto self = SharedAs<UserLostAnalysis>();
  for (int32_t step : steps) CommonsTaskHosts::StartCoroutine(Upload(self, step));
}

UserLostAnalysis::QueryFields UserLostAnalysis::FieldsFor(int32_t step) const {
  // Filled by position in the order QueryFields declares its members; ChannleID becomes `ditch`
  // and machine_id_md5_raw becomes `talkingDataId`.
  return QueryFields{CommonVariable::GameId, ChannleID, deviceId, step, machine_id_md5_raw, deviceModel,
                     Commons::version(), OpID};
}

std::vector<uint8_t> UserLostAnalysis::BuildBody(const QueryFields& f) {
  // The values go in unescaped: the server parses this text as it is.
  const std::string query =
      hx::FormatV(kQuery, f.kindId, f.ditch, f.imei, f.type, f.talkingDataId, f.deviceType, f.version, f.opId);
  const std::string body =
      "pack=" + TemplatePlugins::Utility::DESHelper::EncodeString(query, CommonVariable::DESStringKey());
  return std::vector<uint8_t>(body.begin(), body.end());
}

void UserLostAnalysis::HandleReply(const std::string& text) {
  std::optional<nlohmann::json> parsed = engine::TryParseJson(text);
  // Text that does not parse is dropped without a log entry, whereas valid JSON of the wrong shape
  // throws below and is logged.
  if (!parsed) return;
  const nlohmann::json& reply = *parsed;
  try {
    if (!reply.is_object()) throw std::invalid_argument("the reply is not a JSON object");
    const auto status = reply.find("status");
    if (status == reply.end() || ReplyInt32(*status) != 1) return;
    const auto data = reply.find("data");
    if (data == reply.end()) return;
    if (!data->is_object()) throw std::invalid_argument("the reply's data is not a JSON object");
    const auto type = data->find("type");
    if (type == data->end()) return;
    // Nothing is queued for this raise. With the furthest step at 400 and a reply of 1903, a later
    // TriggerStep(1000) is ignored.
    RaiseTo(ReplyInt32(*type));
  } catch (const std::exception& e) {
    LogException(e);
  }
}

engine::Task UserLostAnalysis::Upload(std::shared_ptr<UserLostAnalysis> self, int32_t step) {
  engine::World& world = engine::World::Current();
  auto data = std::make_shared<UserLostAnalysis::UploadData>();
  data->step = step;
  // The fields are read here, on the main thread, and the worker gets its own copy.
  world.threadPool().QueueUserWorkItem([data, fields = self->FieldsFor(step)] {
    try {
      data->buffer = BuildBody(fields);
    } catch (const std::exception& e) {
      data->failed = true;
      LogException(e);
    }
    // Set on the failure path too, or the coroutine would wait for ever. The release makes
    // `buffer` and `failed`, both plain members, visible to the acquire in bodyReady.
    data->ready.store(true, std::memory_order_release);
  });
  // Named, not a temporary: GCC 12 destroys a temporary awaitable holding a closure twice.
  const engine::WaitUntil bodyReady{[data] { return data->ready.load(std::memory_order_acquire); }};
  co_await bodyReady;
  if (data->failed) co_return;

  bool domain = true;
  // Even tries use the domain and odd ones the direct address. After the last failure the step is
  // not queued again.
  for (int32_t tries = 0; tries < kMaxTries; ++tries) {
    const std::string base = domain ? CommonVariable::HttpPlatformUrlApi() : CommonVariable::HttpPlatformUrlApi_IP();
    auto request = engine::WebRequest::Post(base + "index", data->buffer);
    // A stalled server must not hold the step for ever: a try that takes too long counts as failed.
    request->set_timeout(requestTimeoutSeconds);
    request->SendWebRequest();
    co_await request;
    if (request->error().empty()) {
      // The text is taken out before Dispose, and the worker's closure owns it together with the
      // recorder.
      std::string reply = request->text();
      request->Dispose();
      world.threadPool().QueueUserWorkItem([self, reply = std::move(reply)] { self->HandleReply(reply); });
      co_return;
    }
    LogManager::GetInstance().error("Upload ------------{0}", request->error());
    domain = !domain;
    co_await engine::WaitForSeconds{kRetryDelaySeconds};
    request->Dispose();
  }
}
