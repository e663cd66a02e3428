#pragma once
// The class library's regular expressions (Perl-compatible syntax, UTF-8 text; positions are byte offsets).
// Matching is bounded: a pattern that would backtrack without end fails with an error instead of hanging.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct RegexMatch {
  bool success = false;
  int32_t index = 0;
  int32_t length = 0;
  std::string value;
  std::vector<std::string> groups;  // group 0 is the whole match; a group that took no part is empty
};

class Regex {
 public:
  // Throws std::invalid_argument with the compiler's message for a pattern that does not compile.
  explicit Regex(const std::string& pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  const std::string& pattern() const { return pattern_; }
  // Each throws std::runtime_error when matching hits its limits.
  bool IsMatch(const std::string& input) const { return Match(input).success; }
  // The first match at or after `start` (a byte offset).
  RegexMatch Match(const std::string& input, int32_t start = 0) const;
  std::vector<RegexMatch> Matches(const std::string& input) const;
  // `replacement` may name groups as $1 or ${name}; $$ is a dollar.
  std::string Replace(const std::string& input, const std::string& replacement) const;
  std::string Replace(const std::string& input, const std::function<std::string(const RegexMatch&)>& evaluator) const;
  std::vector<std::string> Split(const std::string& input) const;

 private:
  struct Code;
  std::string pattern_;
  std::unique_ptr<Code> code_;
};

}  // namespace engine
