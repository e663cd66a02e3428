// The entry's reports to the platform: every logged error (once among the last six texts) and the texts the
// system and the scripts pass on, and the install and login-view tracking requests.

#include <string>
#include <vector>

#include "client/core/common_variable.h"
#include "client/core/config/common.h"
#include "client/core/versions/commons.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/shell/entry/hx_game_entry.h"
#include "client/shell/tracking/error_report_form.h"
#include "client/shell/tracking/report_redaction.h"
#include "client/shell/tracking/tracking_request.h"
#include "client/core/text/tick_date_time.h"
#include "engine/core/world.h"
#include "engine/web/web_request.h"

// Goes straight to the gate without ErrorReportQueue::TextOf, so neither the log type nor the
// visibility switch holds these texts back.
void HxGameEntry::SendErrorMessage(const std::string& _condition) {
  QueueErrorUpload(_condition);
  StartDueUploads();
}

void HxGameEntry::QueueErrorUpload(std::string text) {
  // Turns away recently uploaded texts here, so that they do not take one of the gate's few
  // waiting places.
  if (lastReportMessages.Contains(text)) return;
  uploadGate_.Offer(std::move(text));
}

void HxGameEntry::StartQueuedUploads() {
  for (std::string& text : errorReports_->TakeAll()) QueueErrorUpload(std::move(text));
  // Needed even when no new text came in: texts held back earlier become due merely because time
  // has passed.
  StartDueUploads();
}

void HxGameEntry::StartDueUploads() {
  for (std::string& text : uploadGate_.TakeDue(engine::World::Current().realtimeSinceStartup())) {
    // The shared pointer passed as `self` keeps the entry alive while the upload is suspended,
    // since the coroutine goes on using its members.
    Commons::StartCoroutine(UploadErrorMessage(SharedAs<HxGameEntry>(), std::move(text)));
  }
}

engine::Task HxGameEntry::UploadErrorMessage([[maybe_unused]] std::shared_ptr<HxGameEntry> self, std::string condition) {
  // Remembered at the start of the upload and not when queued, so a text the gate dropped can be
  // offered again later. It also comes before the post, so a failing upload that logs the same
  // text does not send it twice.
  if (!lastReportMessages.Remember(condition)) co_return;
  engine::World& world = engine::World::Current();
  ErrorReportForm form;
  form.kindID = CommonVariable::GameId;
  form.gameID = DataForKesp::GameID;
  form.ditch = Common::GetTokeId();
  form.version = Commons::version();
  form.sendTimes = ErrorReportForm::SendTimes(hx::TickDateTime::Now());
  // The time is added after the memory check: with it, repeats of one error would differ and all
  // count as new. Redaction runs last, on the complete text, before Body enciphers it.
  form.errorCon = ReportRedaction::Apply(ErrorReportForm::WithTimeSuffix(condition, world.realtimeSinceStartup()));
  form.imei = _game->machine_id_md5_raw.empty() ? "000000" : _game->machine_id_md5_raw;
  const std::string body = form.Body(CommonVariable::DESStringKey());
  auto request = engine::WebRequest::Post(CommonVariable::HttpPlatformUrlApi() + "index",
                                          std::vector<uint8_t>(body.begin(), body.end()));
  request->SendWebRequest();
  // The answer is not looked at and nothing is retried.
  co_await request;
}

engine::Task HxGameEntry::GetHttpRequest4Installed() {
  return TrackingRequest::Send(TrackingRequest::Method::Installed, Common::GetTokeId(), CommonVariable::ClientKind,
                               _game->machine_Id_Raw);
}

engine::Task HxGameEntry::GetHttpRequest4InLoginView() {
  return TrackingRequest::Send(TrackingRequest::Method::InLoginView, Common::GetTokeId(), CommonVariable::ClientKind,
                               _game->machine_Id_Raw);
}
