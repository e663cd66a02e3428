/*
 * Turns an upload body into its action and fields. Read strips "pack=", undoes the
 * percent-encoding, deciphers the text and takes the action from its start; KeysOf gives the keys
 * of that action in order, and Split cuts the form at them. A form with an unlisted action or
 * another key order is cut at every "&" instead. TrackingCheck stands apart: it computes the hash
 * a tracking request is compared with.
 */
#include "upload_form.h"

#include <stdexcept>

#include "client/core/ciphers/des_helper.h"
#include "client/core/crypto/digest.h"
#include "engine/text/hex.h"
#include "engine/text/percent.h"

namespace demo {
namespace {

FormFields SplitAtAmpersands(const std::string& form) {
  FormFields fields;
  size_t start = 0;
  // `start` may equal the size, so an empty form or a trailing "&" still gives a field, with empty
  // key and value.
  while (start <= form.size()) {
    size_t end = form.find('&', start);
    if (end == std::string::npos) end = form.size();
    const std::string item = form.substr(start, end - start);
    const size_t equals = item.find('=');
    // An item without "=" becomes a key with an empty value: "a=1&b" gives a: "1" and b: "".
    fields.emplace_back(item.substr(0, equals), equals == std::string::npos ? "" : item.substr(equals + 1));
    start = end + 1;
  }
  return fields;
}

}  // namespace

// The order within each list matters: Split expects the keys in the form in just this sequence.
const std::vector<std::string>& UploadForm::KeysOf(const std::string& action) {
  static const std::vector<std::string> error = {"Action",  "_time",     "KindID",   "GameID", "ditch",
                                                 "version", "sendTimes", "ErrorCon", "imei"};
  static const std::vector<std::string> funnel = {"Action",        "KindID",     "ditch",   "imei", "type",
                                                  "TalkingDataID", "DeviceType", "version", "OpID"};
  static const std::vector<std::string> none;
  if (action == "setGameError") return error;
  if (action == "setUserRunoffData") return funnel;
  return none;
}

FormFields UploadForm::Split(const std::string& form, const std::vector<std::string>& keys) {
  if (keys.empty() || form.rfind(keys.front() + "=", 0) != 0) return SplitAtAmpersands(form);
  FormFields fields;
  size_t valueStart = keys.front().size() + 1;
  for (size_t i = 0; i < keys.size(); ++i) {
    size_t valueEnd = form.size();
    if (i + 1 < keys.size()) {
      const std::string next = "&" + keys[i + 1] + "=";
      // Searches from the end, so a look-alike inside the value stays part of it:
      // "ErrorCon=x&imei=y&imei=ABC" gives "x&imei=y" and "ABC".
      valueEnd = form.rfind(next);
      // A key that is missing or lies before the current value means the order does not hold, so
      // the fields gathered so far are dropped.
      if (valueEnd == std::string::npos || valueEnd < valueStart) return SplitAtAmpersands(form);
      fields.emplace_back(keys[i], form.substr(valueStart, valueEnd - valueStart));
      valueStart = valueEnd + next.size();
    } else {
      fields.emplace_back(keys[i], form.substr(valueStart));
    }
  }
  return fields;
}

Upload UploadForm::Read(const std::string& body, const std::string& desKey) {
  // A client that form-encodes the DES text escapes "+", "/" and "="; one that sends it as it is writes
  // no "%" (no DES text character). A "+" is never a blank here.
  if (body.rfind("pack=", 0) != 0) throw std::invalid_argument("the body does not start with \"pack=\"");
  const std::string form =
      TemplatePlugins::Utility::DESHelper::DecodeString(engine::PercentDecode(body.substr(5)), desKey);
  if (form.rfind("Action=", 0) != 0) throw std::invalid_argument("the form does not start with \"Action=\"");
  const size_t end = form.find('&');
  Upload upload;
  // "Action=" is 7 characters long: in "Action=setGameError&_time=1" the "&" is at 19, which
  // leaves the 12 characters of the name.
  upload.action = form.substr(7, end == std::string::npos ? std::string::npos : end - 7);
  upload.fields = Split(form, KeysOf(upload.action));
  return upload;
}

std::string TrackingCheck(const std::string& market, const std::string& platform, const std::string& mac,
                          const std::string& salt) {
  using TemplatePlugins::Utility::Crypto::Digest;
  // The salt follows the mac with no "_" between them; a separator there would change every check.
  const auto md5 = Digest::Md5(market + "_" + platform + "_" + mac + salt);
  return engine::hex::Encode(md5, engine::hex::Case::Upper);
}

}  // namespace demo
