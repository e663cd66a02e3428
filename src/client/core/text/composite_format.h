#pragma once
// Composite formatting of our own: "update() : {0}", "{1:F2}", "{0:0.0}", "{{" and "}}".
//
// Item grammar: '{' index [',' alignment] [':' format] '}'. Numbers take the standard formats
// D[n], E[n], F[n], G[n], N[n] (grouped fixed point), P[n] (percent), X[n]/x[n], R, with the invariant
// culture's symbols, and custom patterns of '0', '#', '.', ',' (grouping between integer
// placeholders) with literal text ('...', "...", \c). Rounding is half away from zero on the exact
// decimal value of the number. Texts, booleans and objects ignore the format.
//
// FormatArg is a light value: integers, floats and booleans are copied; a text given as a view
// (const char*, std::string_view, const std::string&) is only referenced, so it must outlive the
// formatting call; a std::string passed as an rvalue is moved in and owned.

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace hx {

class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Objects that have a text form of their own: a member ToString() or a free FormatText(obj) found by ADL.
template <typename T>
concept HasMemberToString = requires(const T& v) {
  { v.ToString() } -> std::convertible_to<std::string_view>;
};
template <typename T>
concept HasFormatText = requires(const T& v) {
  { FormatText(v) } -> std::convertible_to<std::string_view>;
};

class FormatArg {
 public:
  enum class Kind : uint8_t { Null, Signed, Unsigned, Float, Double, Bool, Char, Text, OwnedText, Object };

  FormatArg() = default;
  FormatArg(std::nullptr_t) {}
  FormatArg(std::nullopt_t) {}

  // Templates so that only arithmetic types match exactly (an enum or pointer never slips in as a number).
  template <typename T>
    requires std::is_arithmetic_v<T>
  FormatArg(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      kind_ = Kind::Bool;
      b_ = value;
    } else if constexpr (std::is_same_v<T, char>) {
      kind_ = Kind::Char;
      c_ = value;
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
      kind_ = Kind::Signed;
      bits_ = static_cast<uint8_t>(sizeof(T) * 8);
      i_ = static_cast<int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
      kind_ = Kind::Unsigned;
      bits_ = static_cast<uint8_t>(sizeof(T) * 8);
      u_ = static_cast<uint64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
      kind_ = Kind::Float;
      f_ = value;
    } else {
      kind_ = Kind::Double;
      d_ = static_cast<double>(value);
    }
  }

  FormatArg(const char* text) {
    if (text != nullptr) SetView(text);
  }
  FormatArg(std::string_view text) { SetView(text); }
  FormatArg(const std::string& text) { SetView(text); }
  FormatArg(std::string&& text) : kind_(Kind::OwnedText), owned_(std::move(text)) {}

  template <typename T>
  FormatArg(const std::optional<T>& value) {
    if (value.has_value()) *this = FormatArg(*value);
  }

  template <typename T>
    requires(HasMemberToString<T> || HasFormatText<T>) && (!std::is_convertible_v<const T&, std::string_view>)
  FormatArg(const T& object) : kind_(Kind::Object) {
    obj_.object = &object;
    obj_.append = [](std::string& out, const void* p) {
      const T& v = *static_cast<const T*>(p);
      if constexpr (HasMemberToString<T>) {
        out.append(std::string_view(v.ToString()));
      } else {
        out.append(std::string_view(FormatText(v)));
      }
    };
  }

  Kind kind() const { return kind_; }

  // Appends the argument formatted with `format` (empty = ordinary text form). Throws FormatError.
  void AppendTo(std::string& out, std::string_view format) const;

 private:
  void SetView(std::string_view text) {
    kind_ = Kind::Text;
    view_.data = text.data();
    view_.size = text.size();
  }

  struct View {
    const char* data;
    size_t size;
  };
  struct ObjectRef {
    const void* object;
    void (*append)(std::string&, const void*);
  };

  Kind kind_ = Kind::Null;
  uint8_t bits_ = 0;  // width of an integer, for hexadecimal of negatives
  union {
    int64_t i_;
    uint64_t u_;
    double d_;
    float f_;
    bool b_;
    char c_;
    View view_;
    ObjectRef obj_{};
  };
  std::string owned_;
};

// Formats into a fresh text. Throws FormatError on an unpaired brace, a bad item or format, or an
// argument number beyond `args`.
std::string Format(std::string_view fmt, std::span<const FormatArg> args);

// Appends to `out` (callers that reuse one builder). On failure `out` keeps what was appended so far.
void FormatTo(std::string& out, std::string_view fmt, std::span<const FormatArg> args);

template <typename... A>
std::string FormatV(std::string_view fmt, const A&... args) {
  const FormatArg list[sizeof...(A) + 1] = {FormatArg(args)..., FormatArg()};
  return Format(fmt, std::span<const FormatArg>(list, sizeof...(A)));
}

// One value in a format ("F2", "0.0", "D2", ...) without a composite text around it.
std::string FormatValue(const FormatArg& value, std::string_view format);

}  // namespace hx
