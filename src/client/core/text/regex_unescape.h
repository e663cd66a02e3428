#pragma once
// The escape rules of the regular expressions, used to unescape stored texts ("\n" -> line feed).

#include <stdexcept>
#include <string>
#include <string_view>

namespace hx {

class UnescapeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RegexUnescape {
 public:
  // \n \r \t \f \v \a \b \e, \xHH, \uHHHH, \cX, one to three octal digits, and a backslash before a
  // character that is no letter, digit or underscore. Any other escape, or a backslash at the end,
  // throws UnescapeError.
  static std::string Apply(std::string_view text);
};

}  // namespace hx
