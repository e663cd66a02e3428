/*
 * Masks the secret parts of a text in two steps: it first collects half-open spans of positions in
 * the untouched text, then sorts, merges and replaces them. FindAll adds spans for known strings,
 * FindTokenValues for values recognised by the name before them, and both append to one list.
 * Apply copies the text between the merged spans unchanged.
 */
#include "client/shell/tracking/report_redaction.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <utility>
#include <vector>

#include "client/core/config/build_settings.h"
#include "client/core/log/debug_info_str.h"
#include "client/core/log/redact.h"

namespace {

using Span = std::pair<size_t, size_t>;  // start, end (exclusive)

// An empty secret is skipped because find would match it at every position. Stepping on by one,
// not by the secret's length, also catches overlapping hits: "aa" in "aaa" gives (0,2) and (1,3).
void FindAll(const std::string& text, const std::string& secret, std::vector<Span>& spans) {
  if (secret.empty()) return;
  for (size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 1)) {
    spans.emplace_back(at, at + secret.size());
  }
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; }

bool EndsValue(char c) {
  return c == '"' || c == '\'' || c == '&' || c == ',' || c == ';' || c == '}' || c == ']' ||
         std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The value after every name that contains "token" (any case) and is followed by "=" or ":".
void FindTokenValues(const std::string& text, std::vector<Span>& spans) {
  // Lowering byte by byte keeps the length, so a position found in this copy is also valid in the
  // text.
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
  for (size_t at = lower.find("token"); at != std::string::npos; at = lower.find("token", at + 1)) {
    // In access_token=abc&x=1 the hit is at 7, the scan meets "=" at 12, and the span becomes
    // (13,16), ending before the "&".
    size_t i = at + 5;
    while (i < text.size() && IsNameChar(text[i])) ++i;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || (text[i] != '=' && text[i] != ':')) continue;
    ++i;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '"' || text[i] == '\'')) ++i;
    size_t end = i;
    while (end < text.size() && !EndsValue(text[end])) ++end;
    if (end > i) spans.emplace_back(i, end);
  }
}

}  // namespace

std::string ReportRedaction::Apply(std::string text) {
  // Every span is found in the original text first, so a redacted form is never searched again.
  std::vector<Span> spans;
  // Until the settings are loaded, only the purchase data and the token values are searched for.
  if (hx::BuildSettings::IsLoaded()) {
    const hx::BuildSettings& settings = hx::BuildSettings::Get();
    FindAll(text, settings.desStringKey, spans);
    FindAll(text, settings.desFileKey, spans);
    FindAll(text, settings.trackingSalt, spans);
  }
  if (DebugInfoStr::purchasePostData) FindAll(text, *DebugInfoStr::purchasePostData, spans);
  if (DebugInfoStr::purchaseCallBackInfo) FindAll(text, *DebugInfoStr::purchaseCallBackInfo, spans);
  FindTokenValues(text, spans);
  if (spans.empty()) return text;

  std::sort(spans.begin(), spans.end());
  std::string out;
  out.reserve(text.size());
  size_t copied = 0;
  for (size_t i = 0; i < spans.size();) {
    size_t start = spans[i].first;
    size_t end = spans[i].second;
    // Overlapping spans grow into one, and max keeps the outer end of a nested one: (2,10) and
    // (4,6) stay (2,10). The next start is then never below copied, so start - copied cannot wrap.
    for (++i; i < spans.size() && spans[i].first < end; ++i) end = std::max(end, spans[i].second);
    out.append(text, copied, start - copied);
    out += hx::RedactSecret(std::string_view(text).substr(start, end - start));
    copied = end;
  }
  out.append(text, copied, std::string::npos);
  return out;
}
