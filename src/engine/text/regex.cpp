// Wraps PCRE2 in its 8-bit form, which is why the code unit width is defined before its header is
// included. The constructor compiles the pattern once and keeps it with a match context that
// carries the limits; Match and the text form of Replace both run with that context. Matches
// repeats Match from the end of the previous match, and Split and the evaluator form of Replace
// are built on the list it returns.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "engine/text/regex.h"

#include <pcre2.h>

#include <stdexcept>

namespace engine {
namespace {

// Bounds on one match: steps of the matcher and depth of its backtracking.
constexpr uint32_t kMatchLimit = 10'000'000;
constexpr uint32_t kDepthLimit = 100'000;

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  pcre2_get_error_message(code, buffer, sizeof buffer);
  return reinterpret_cast<const char*>(buffer);
}

}  // namespace

// Owns both PCRE2 objects. Freeing a null pointer does nothing, so this also cleans up when
// compiling fails before the context is made.
struct Regex::Code {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

Regex::Regex(const std::string& pattern) : pattern_(pattern), code_(std::make_unique<Code>()) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // The invalid-UTF option lets ill-formed input bytes simply fail to match instead of making the
  // match an error.
  code_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                              PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
  if (code_->code == nullptr) {
    throw std::invalid_argument("invalid regular expression at " + std::to_string(offset) + ": " + ErrorText(error));
  }
  code_->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(code_->context, kMatchLimit);
  pcre2_set_depth_limit(code_->context, kDepthLimit);
}

Regex::~Regex() = default;

RegexMatch Regex::Match(const std::string& input, int32_t start) const {
  RegexMatch match;
  if (start < 0 || static_cast<size_t>(start) > input.size()) return match;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
  // The whole input goes in with an offset, not a cut-off tail, so ^ and lookbehind still see what
  // comes before start.
  const int found = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(),
                                static_cast<PCRE2_SIZE>(start), 0, data, code_->context);
  if (found < 0) {
    pcre2_match_data_free(data);
    if (found == PCRE2_ERROR_NOMATCH) return match;
    throw std::runtime_error("regular expression failed: " + ErrorText(found));
  }
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
  const uint32_t pairs = pcre2_get_ovector_count(data);
  match.success = true;
  match.index = static_cast<int32_t>(ovector[0]);
  match.length = static_cast<int32_t>(ovector[1] - ovector[0]);
  match.value = input.substr(ovector[0], ovector[1] - ovector[0]);
  for (uint32_t i = 0; i < pairs; ++i) {
    const PCRE2_SIZE from = ovector[2 * i], to = ovector[2 * i + 1];
    // An unset group has no offsets to cut with; it still gets an entry, so group numbers stay
    // valid as indexes.
    match.groups.push_back(from == PCRE2_UNSET ? std::string() : input.substr(from, to - from));
  }
  pcre2_match_data_free(data);
  return match;
}

std::vector<RegexMatch> Regex::Matches(const std::string& input) const {
  std::vector<RegexMatch> matches;
  size_t at = 0;
  // The end itself is tried too, so an empty match there counts: "x*" on "ab" matches at 0, 1 and
  // 2.
  while (at <= input.size()) {
    RegexMatch match = Match(input, static_cast<int32_t>(at));
    if (!match.success) break;
    // An empty match moves on by one byte, so the walk always ends.
    at = static_cast<size_t>(match.index + match.length) + (match.length == 0 ? 1 : 0);
    matches.push_back(std::move(match));
  }
  return matches;
}

std::string Regex::Replace(const std::string& input, const std::string& replacement) const {
  // A first guess at the room. If it is too small, the overflow option makes PCRE2 report the size
  // needed, terminator included, and the second attempt uses that.
  PCRE2_SIZE size = input.size() + replacement.size() + 64;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string out(size, '\0');
    PCRE2_SIZE length = out.size();
    const int result = pcre2_substitute(
        code_->code, reinterpret_cast<PCRE2_SPTR>(input.data()), input.size(), 0,
        PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH | PCRE2_SUBSTITUTE_UNSET_EMPTY, nullptr,
        code_->context, reinterpret_cast<PCRE2_SPTR>(replacement.data()), replacement.size(),
        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    if (result == PCRE2_ERROR_NOMEMORY) {
      size = length;
      continue;
    }
    if (result < 0) throw std::runtime_error("regular expression failed: " + ErrorText(result));
    out.resize(length);
    return out;
  }
  throw std::runtime_error("regular expression failed: no room for the result");
}

std::string Regex::Replace(const std::string& input,
                           const std::function<std::string(const RegexMatch&)>& evaluator) const {
  std::string out;
  size_t copied = 0;
  for (const RegexMatch& match : Matches(input)) {
    // Copies the text between the last match and this one; with digits matched in "a1b2" that is
    // "a", then "b".
    out.append(input, copied, static_cast<size_t>(match.index) - copied);
    out += evaluator(match);
    copied = static_cast<size_t>(match.index + match.length);
  }
  out.append(input, copied);
  return out;
}

std::vector<std::string> Regex::Split(const std::string& input) const {
  std::vector<std::string> parts;
  size_t copied = 0;
  for (const RegexMatch& match : Matches(input)) {
    // Empty matches at either end are passed over, or they would add empty parts: "x*" on "ab"
    // splits only at 1, into "a" and "b".
    if (match.length == 0 && (match.index == 0 || static_cast<size_t>(match.index) == input.size())) continue;
    parts.push_back(input.substr(copied, static_cast<size_t>(match.index) - copied));
    copied = static_cast<size_t>(match.index + match.length);
  }
  parts.push_back(input.substr(copied));
  return parts;
}

}  // namespace engine
