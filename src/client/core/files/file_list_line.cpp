/*
 * Cuts a list line at each '=' into trimmed views of the caller's string, checks the field count,
 * then the length, and copies the fields out last. The views stay tied to the line, so it must not
 * be the same string as an output: writing file would pull the text from under the other fields.
 */
#include "client/core/files/file_list_line.h"

#include <stdexcept>
#include <string_view>
#include <vector>

#include "engine/text/decimal.h"

namespace {

std::string_view TrimmedField(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

int64_t ParseLengthField(std::string_view field) {
  const auto value = engine::ParseDecimal<int64_t>(field, {});
  if (!value) throw std::invalid_argument("file list length is not a decimal integer: '" + std::string(field) + "'");
  if (*value < 0 || *value > kMaxListedLength) {
    throw std::invalid_argument("file list length out of range: '" + std::string(field) + "'");
  }
  return *value;
}

}  // namespace

bool CommonVariableFileList::GetFileMD5(const std::string& str, std::string& file, std::string& md5, int64_t& length,
                                        std::string& versionCode) {
  if (str.empty()) return false;
  std::vector<std::string_view> fields;
  std::string_view rest = str;
  for (;;) {
    size_t eq = rest.find('=');
    // Without a further '=', eq is npos and substr takes the whole rest, so "a=m=" ends in a
    // third, empty field.
    fields.push_back(TrimmedField(rest.substr(0, eq)));
    if (eq == std::string_view::npos) break;
    rest.remove_prefix(eq + 1);
  }
  if (fields.size() < 3 || fields.size() > 4) return false;
  // Done before the first output is written, so a throw leaves the caller's values as they were.
  int64_t parsedLength = ParseLengthField(fields[2]);
  file = std::string(fields[0]);
  md5 = std::string(fields[1]);
  length = parsedLength;
  versionCode = fields.size() == 4 ? std::string(fields[3]) : std::string();
  return true;
}
