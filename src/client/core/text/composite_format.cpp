#include "client/core/text/composite_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace hx {
namespace {

constexpr int kMaxPrecision = 100;
constexpr int kMaxIndex = 1'000'000;
// All the padding of one text together: alignment is the one part of a format whose output is not paid
// for by the format's own length, and a text from a table could ask for a megabyte ten thousand times.
constexpr size_t kMaxPadding = 1'000'000;
// Digits of the largest double (309) plus the longest fraction we ever produce.
constexpr int kDigitCapacity = 512;

[[noreturn]] void Fail(std::string msg) { throw FormatError(std::move(msg)); }

// A non-negative decimal value 0.d[0]d[1]... x 10^point, with no leading or trailing zero digits
// (len == 0 is zero). The sign is kept apart so that a value that rounds to zero prints unsigned.
struct Digits {
  char d[kDigitCapacity];
  int len = 0;
  int point = 0;
  bool negative = false;

  bool IsZero() const { return len == 0; }
};

// Reads a plain decimal text ("123.4500", "0.0012", "1.5e+03") into digits.
void ParseDecimal(std::string_view text, Digits& out) {
  out.len = 0;
  out.point = 0;
  int exponent = 0;
  size_t e = text.find_first_of("eE");
  if (e != std::string_view::npos) {
    const size_t start = e + 1 + (e + 1 < text.size() && text[e + 1] == '+' ? 1 : 0);
    std::from_chars(text.data() + start, text.data() + text.size(), exponent);
    text = text.substr(0, e);
  }
  int intCount = 0;
  bool seenPoint = false;
  bool leading = true;
  for (char c : text) {
    if (c == '.') {
      seenPoint = true;
      continue;
    }
    if (leading && c == '0') {
      if (seenPoint) --out.point;  // 0.00ddd: each zero after the point moves the first digit right
      continue;
    }
    leading = false;
    if (out.len < kDigitCapacity) out.d[out.len++] = c;
    if (!seenPoint) ++intCount;
  }
  if (out.len == 0) {
    out.point = 0;
    return;
  }
  out.point = (intCount > 0 ? intCount : out.point) + exponent;
  while (out.len > 0 && out.d[out.len - 1] == '0') --out.len;
}

// Rounds half away from zero so that at most `decimals` digits follow the point (negative: tens, hundreds...).
// Exact, because the digits are exact.
void RoundDigits(Digits& v, int decimals) {
  const int keep = v.point + decimals;
  if (keep >= v.len) return;
  if (keep < 0) {
    v.len = 0;
    v.point = 0;
    return;
  }
  const bool up = v.d[keep] >= '5';
  v.len = keep;
  if (up) {
    int i = keep - 1;
    while (i >= 0 && v.d[i] == '9') --i;
    if (i < 0) {
      v.d[0] = '1';
      v.len = 1;
      ++v.point;
    } else {
      ++v.d[i];
      v.len = i + 1;
    }
  }
  while (v.len > 0 && v.d[v.len - 1] == '0') --v.len;
  if (v.len == 0) v.point = 0;
}

void FromUnsigned(uint64_t value, bool negative, Digits& out) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  ParseDecimal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), out);
  out.negative = negative;
}

// Number of decimal digits after the point in the exact expansion of a finite double.
int ExactFractionDigits(double a) {
  if (a == 0.0) return 0;
  const uint64_t bits = std::bit_cast<uint64_t>(a);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  int exponent;
  if (biased == 0) {
    exponent = -1074;
  } else {
    mantissa |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  exponent += std::countr_zero(mantissa);
  return exponent >= 0 ? 0 : -exponent;
}

// The finite double `value` rounded half away from zero at 10^-decimals, decided on its exact decimal value.
void DoubleRoundedAt(double value, int decimals, Digits& out) {
  const double a = std::fabs(value);
  char buf[kDigitCapacity];
  std::to_chars_result r;
  const int q = ExactFractionDigits(a);
  if (decimals >= 0 && q <= decimals + 1) {
    // Short enough to print exactly; a tie can only happen here, so round by hand.
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, q);
    ParseDecimal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), out);
    RoundDigits(out, decimals);
  } else if (decimals >= 0) {
    // The exact value has digits beyond the first dropped one, so no tie: nearest rounding is unambiguous.
    r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::fixed, decimals);
    ParseDecimal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), out);
  } else {
    // Rounding inside the integer part: the dropped fraction is below one unit and cannot tip a decision
    // that the dropped integer digits have not made already, so truncate and round the exact integer.
    r = std::to_chars(buf, buf + sizeof buf, std::trunc(a), std::chars_format::fixed, 0);
    ParseDecimal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), out);
    RoundDigits(out, decimals);
  }
  out.negative = std::signbit(value);
}

template <typename F>
void ShortestDigits(F value, Digits& out) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
  ParseDecimal(std::string_view(buf, static_cast<size_t>(r.ptr - buf)), out);
  out.negative = std::signbit(value);
}

void AppendZeros(std::string& out, int count) {
  if (count > 0) out.append(static_cast<size_t>(count), '0');
}

void AppendSign(std::string& out, const Digits& v) {
  if (v.negative && !v.IsZero()) out.push_back('-');
}

// The integer digits ("0" when there are none), with a "," between groups of three when grouped.
void AppendIntegerPart(std::string& out, const Digits& v, bool grouped) {
  if (v.point <= 0) {
    out.push_back('0');
    return;
  }
  if (!grouped) {
    const int have = std::min(v.len, v.point);
    out.append(v.d, static_cast<size_t>(have));
    AppendZeros(out, v.point - have);
    return;
  }
  for (int pos = 0; pos < v.point; ++pos) {
    if (pos > 0 && (v.point - pos) % 3 == 0) out.push_back(',');
    out.push_back(pos < v.len ? v.d[pos] : '0');
  }
}

// Fixed notation with exactly `decimals` digits after the point.
void AppendFixed(std::string& out, const Digits& v, int decimals, bool grouped = false) {
  AppendSign(out, v);
  AppendIntegerPart(out, v, grouped);
  if (decimals <= 0) return;
  out.push_back('.');
  int written = 0;
  for (int pos = v.point; written < decimals; ++pos, ++written) {
    out.push_back(pos >= 0 && pos < v.len ? v.d[pos] : '0');
  }
}

// General notation: fixed unless the exponent is at least `sciFrom` or below -4, then d.dddE+XX.
void AppendGeneral(std::string& out, const Digits& v, int sciFrom, char expChar) {
  if (v.IsZero()) {
    out.push_back('0');
    return;
  }
  const int exponent = v.point - 1;
  if (exponent >= sciFrom || exponent < -4) {
    AppendSign(out, v);
    out.push_back(v.d[0]);
    if (v.len > 1) {
      out.push_back('.');
      out.append(v.d + 1, static_cast<size_t>(v.len - 1));
    }
    out.push_back(expChar);
    out.push_back(exponent < 0 ? '-' : '+');
    char buf[8];
    auto r = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
    if (r.ptr - buf < 2) out.push_back('0');
    out.append(buf, r.ptr);
    return;
  }
  const int decimals = std::max(0, v.len - v.point);
  AppendFixed(out, v, decimals);
}

// Exponential notation: one digit, the point and exactly `decimals` more, then the exponent with its sign
// and at least three digits ("1.234560E+003"). The digits must be rounded already.
void AppendExponential(std::string& out, const Digits& v, int decimals, char expChar) {
  AppendSign(out, v);
  out.push_back(v.IsZero() ? '0' : v.d[0]);
  if (decimals > 0) {
    out.push_back('.');
    for (int i = 1; i <= decimals; ++i) out.push_back(i < v.len ? v.d[i] : '0');
  }
  const int exponent = v.IsZero() ? 0 : v.point - 1;
  out.push_back(expChar);
  out.push_back(exponent < 0 ? '-' : '+');
  char buf[8];
  auto r = std::to_chars(buf, buf + sizeof buf, std::abs(exponent));
  AppendZeros(out, 3 - static_cast<int>(r.ptr - buf));
  out.append(buf, r.ptr);
}

// Percent: the value times 100, which moves the decimal point of exact digits and so adds no error.
void AppendPercent(std::string& out, Digits& v, int decimals) {
  if (!v.IsZero()) v.point += 2;
  AppendFixed(out, v, decimals, true);
  out.append(" %");
}

bool AppendNonFinite(std::string& out, double value) {
  if (std::isnan(value)) {
    out.append("NaN");
    return true;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-Infinity" : "Infinity");
    return true;
  }
  return false;
}

// ---- custom patterns ("0.0", "0.", "###,###", "#.##", "00-00") ----

struct Pattern {
  int intPlaceholders = 0;
  int firstZeroInt = -1;  // index of the first '0' among the integer placeholders
  int decPlaceholders = 0;
  int minDecimals = 0;    // up to and including the last '0' after the point
  bool grouping = false;
};

// Calls `literal(c)` for each literal character and `placeholder(c)` for 0, # and the point, in order.
template <typename Lit, typename Ph>
void WalkPattern(std::string_view pattern, Lit&& literal, Ph&& placeholder) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\'' || c == '"') {
      const size_t end = pattern.find(c, i + 1);
      if (end == std::string_view::npos) Fail("Unterminated quote in the number format \"" + std::string(pattern) + "\"");
      for (size_t k = i + 1; k < end; ++k) literal(pattern[k]);
      i = end;
    } else if (c == '\\') {
      if (i + 1 >= pattern.size()) Fail("Dangling escape in the number format \"" + std::string(pattern) + "\"");
      literal(pattern[++i]);
    } else if (c == '0' || c == '#' || c == '.' || c == ',') {
      placeholder(c, i);
    } else {
      literal(c);
    }
  }
}

Pattern ParsePattern(std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    const bool exponent = (c == 'E' || c == 'e') && i + 1 < pattern.size() &&
                          (pattern[i + 1] == '0' || pattern[i + 1] == '+' || pattern[i + 1] == '-');
    if (c == ';' || c == '%' || exponent || pattern.substr(i, 3) == "\xE2\x80\xB0") {
      Fail("Unsupported number format \"" + std::string(pattern) + "\"");
    }
    if (c == '\\') ++i;
    if (c == '\'' || c == '"') {
      const size_t end = pattern.find(c, i + 1);
      if (end == std::string_view::npos) break;  // reported by WalkPattern
      i = end;
    }
  }
  Pattern p;
  bool afterPoint = false;
  bool commaPending = false;
  WalkPattern(
      pattern, [](char) {},
      [&](char c, size_t) {
        if (c == '.') {
          if (!afterPoint && commaPending) Fail("Scaling commas are not supported in \"" + std::string(pattern) + "\"");
          afterPoint = true;
          return;
        }
        if (c == ',') {
          if (!afterPoint && p.intPlaceholders > 0) commaPending = true;
          return;
        }
        if (afterPoint) {
          ++p.decPlaceholders;
          if (c == '0') p.minDecimals = p.decPlaceholders;
          return;
        }
        if (commaPending) {
          p.grouping = true;
          commaPending = false;
        }
        if (c == '0' && p.firstZeroInt < 0) p.firstZeroInt = p.intPlaceholders;
        ++p.intPlaceholders;
      });
  if (commaPending && !afterPoint) Fail("Scaling commas are not supported in \"" + std::string(pattern) + "\"");
  if (p.intPlaceholders > kMaxPrecision) Fail("Too many digits in the number format \"" + std::string(pattern) + "\"");
  if (p.decPlaceholders > kMaxPrecision) Fail("Too many decimals in the number format \"" + std::string(pattern) + "\"");
  return p;
}

void AppendCustom(std::string& out, Digits& v, const Pattern& p, std::string_view pattern) {
  RoundDigits(v, p.decPlaceholders);
  // Integer digits, padded to the placeholders from the first '0' on.
  char intBuf[kDigitCapacity];
  int intLen = 0;
  for (int pos = 0; pos < v.point; ++pos) intBuf[intLen++] = pos < v.len ? v.d[pos] : '0';
  const int minInt = p.firstZeroInt < 0 ? 0 : p.intPlaceholders - p.firstZeroInt;
  if (intLen < minInt) {
    std::memmove(intBuf + (minInt - intLen), intBuf, static_cast<size_t>(intLen));
    std::memset(intBuf, '0', static_cast<size_t>(minInt - intLen));
    intLen = minInt;
  }
  // Decimal digits: what the value has, then zeros up to the last '0'.
  char decBuf[kMaxPrecision + 1];
  int decLen = 0;
  for (int pos = v.point; pos < v.len && decLen < p.decPlaceholders; ++pos) decBuf[decLen++] = pos < 0 ? '0' : v.d[pos];
  while (decLen < p.minDecimals) decBuf[decLen++] = '0';

  AppendSign(out, v);
  auto emitIntDigit = [&](int index) {
    out.push_back(intBuf[index]);
    const int fromRight = intLen - 1 - index;
    if (p.grouping && fromRight > 0 && fromRight % 3 == 0) out.push_back(',');
  };
  int intSeen = 0;
  int decSeen = 0;
  bool afterPoint = false;
  WalkPattern(
      pattern, [&](char c) { out.push_back(c); },
      [&](char c, size_t) {
        if (c == ',') return;
        if (c == '.') {
          if (!afterPoint && p.intPlaceholders == 0) {
            for (int k = 0; k < intLen; ++k) emitIntDigit(k);  // ".00": the integer digits still show
          }
          if (!afterPoint && decLen > 0) out.push_back('.');
          afterPoint = true;
          return;
        }
        if (afterPoint) {
          if (decSeen < decLen) out.push_back(decBuf[decSeen]);
          ++decSeen;
          return;
        }
        // Placeholder j of P takes digit (intLen - P + j); the leftmost one also takes every extra digit.
        const int index = intLen - p.intPlaceholders + intSeen;
        if (intSeen == 0) {
          for (int k = 0; k < index; ++k) emitIntDigit(k);
        }
        if (index >= 0) emitIntDigit(index);
        ++intSeen;
      });
}

// ---- standard formats ----

struct Standard {
  char letter = 0;
  int precision = -1;  // -1: none given
};

std::optional<Standard> ParseStandard(std::string_view format) {
  if (format.empty() || !((format[0] >= 'A' && format[0] <= 'Z') || (format[0] >= 'a' && format[0] <= 'z'))) {
    return std::nullopt;
  }
  Standard s{format[0], -1};
  if (format.size() == 1) return s;
  int precision = 0;
  for (size_t i = 1; i < format.size(); ++i) {
    if (format[i] < '0' || format[i] > '9') return std::nullopt;
    precision = precision * 10 + (format[i] - '0');
    if (precision > kMaxPrecision) Fail("Precision out of range in the format \"" + std::string(format) + "\"");
  }
  s.precision = precision;
  return s;
}

[[noreturn]] void BadFormat(std::string_view format) {
  Fail("Format \"" + std::string(format) + "\" is not valid for this value");
}

void AppendInteger(std::string& out, uint64_t magnitude, bool negative, uint64_t raw, int bits,
                   std::string_view format) {
  Digits v;
  FromUnsigned(magnitude, negative, v);
  if (format.empty()) {
    AppendGeneral(out, v, std::numeric_limits<int>::max(), 'E');
    return;
  }
  if (auto s = ParseStandard(format)) {
    switch (s->letter) {
      case 'D':
      case 'd': {
        AppendSign(out, v);
        AppendZeros(out, s->precision - std::max(v.point, 1));
        if (v.IsZero()) {
          out.push_back('0');
        } else {
          out.append(v.d, static_cast<size_t>(v.len));
          AppendZeros(out, v.point - v.len);
        }
        return;
      }
      case 'F':
      case 'f':
        AppendFixed(out, v, s->precision < 0 ? 2 : s->precision);
        return;
      case 'N':
      case 'n':
        AppendFixed(out, v, s->precision < 0 ? 2 : s->precision, true);
        return;
      case 'P':
      case 'p':
        AppendPercent(out, v, s->precision < 0 ? 2 : s->precision);
        return;
      case 'E':
      case 'e': {
        const int decimals = s->precision < 0 ? 6 : s->precision;
        RoundDigits(v, decimals - (v.point - 1));
        AppendExponential(out, v, decimals, s->letter == 'E' ? 'E' : 'e');
        return;
      }
      case 'G':
      case 'g':
        if (s->precision > 0) RoundDigits(v, s->precision - v.point);
        AppendGeneral(out, v, s->precision > 0 ? s->precision : std::numeric_limits<int>::max(),
                      s->letter == 'G' ? 'E' : 'e');
        return;
      case 'R':
      case 'r':
        AppendGeneral(out, v, std::numeric_limits<int>::max(), 'E');
        return;
      case 'X':
      case 'x': {
        // Negative numbers print their two's complement in their own width, as the platform does.
        const uint64_t mask = bits >= 64 ? ~uint64_t{0} : ((uint64_t{1} << bits) - 1);
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, raw & mask, 16);
        AppendZeros(out, s->precision - static_cast<int>(r.ptr - buf));
        for (char* c = buf; c != r.ptr; ++c) out.push_back(s->letter == 'X' && *c >= 'a' ? static_cast<char>(*c - 32) : *c);
        return;
      }
      default:
        BadFormat(format);
    }
  }
  AppendCustom(out, v, ParsePattern(format), format);
}

template <typename F>
void AppendFloating(std::string& out, F value, std::string_view format) {
  if (AppendNonFinite(out, static_cast<double>(value))) {
    if (!format.empty() && ParseStandard(format).has_value()) {
      const char l = format[0];
      if (l == 'D' || l == 'd' || l == 'X' || l == 'x') BadFormat(format);
    }
    return;
  }
  Digits v;
  const double d = static_cast<double>(value);  // exact: every float is a double
  if (format.empty()) {
    ShortestDigits(value, v);
    AppendGeneral(out, v, 15, 'E');
    return;
  }
  if (auto s = ParseStandard(format)) {
    switch (s->letter) {
      case 'F':
      case 'f':
      case 'N':
      case 'n': {
        const int decimals = s->precision < 0 ? 2 : s->precision;
        DoubleRoundedAt(d, decimals, v);
        AppendFixed(out, v, decimals, s->letter == 'N' || s->letter == 'n');
        return;
      }
      case 'P':
      case 'p': {
        const int decimals = s->precision < 0 ? 2 : s->precision;
        DoubleRoundedAt(d, decimals + 2, v);
        AppendPercent(out, v, decimals);
        return;
      }
      case 'E':
      case 'e': {
        const int decimals = s->precision < 0 ? 6 : s->precision;
        if (d == 0.0) {
          v = Digits{};
          v.negative = std::signbit(d);
        } else {
          ShortestDigits(value, v);  // only for the position of the first digit
          DoubleRoundedAt(d, decimals - (v.point - 1), v);
          if (v.len > decimals + 1) RoundDigits(v, decimals - (v.point - 1));  // a carry added a digit
        }
        AppendExponential(out, v, decimals, s->letter == 'E' ? 'E' : 'e');
        return;
      }
      case 'G':
      case 'g':
        if (s->precision > 0) {
          ShortestDigits(value, v);  // only for the position of the first digit
          DoubleRoundedAt(d, s->precision - v.point, v);
          if (v.len > s->precision) RoundDigits(v, s->precision - v.point);  // a carry added a digit
          AppendGeneral(out, v, s->precision, s->letter == 'G' ? 'E' : 'e');
          return;
        }
        [[fallthrough]];
      case 'R':
      case 'r':
        ShortestDigits(value, v);
        AppendGeneral(out, v, 15, s->letter == 'g' ? 'e' : 'E');
        return;
      default:
        BadFormat(format);
    }
  }
  const Pattern p = ParsePattern(format);
  DoubleRoundedAt(d, p.decPlaceholders, v);
  AppendCustom(out, v, p, format);
}

size_t CodePoints(std::string_view text) {
  size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void FormatArg::AppendTo(std::string& out, std::string_view format) const {
  switch (kind_) {
    case Kind::Null:
      return;
    case Kind::Signed: {
      const uint64_t magnitude = i_ < 0 ? uint64_t{0} - static_cast<uint64_t>(i_) : static_cast<uint64_t>(i_);
      AppendInteger(out, magnitude, i_ < 0, static_cast<uint64_t>(i_), bits_, format);
      return;
    }
    case Kind::Unsigned:
      AppendInteger(out, u_, false, u_, bits_, format);
      return;
    case Kind::Float:
      AppendFloating(out, f_, format);
      return;
    case Kind::Double:
      AppendFloating(out, d_, format);
      return;
    case Kind::Bool:
      out.append(b_ ? "True" : "False");
      return;
    case Kind::Char:
      out.push_back(c_);
      return;
    case Kind::Text:
      out.append(view_.data, view_.size);
      return;
    case Kind::OwnedText:
      out.append(owned_);
      return;
    case Kind::Object:
      obj_.append(out, obj_.object);
      return;
  }
}

void FormatTo(std::string& out, std::string_view fmt, std::span<const FormatArg> args) {
  const size_t n = fmt.size();
  size_t i = 0;
  size_t padded = 0;
  while (i < n) {
    // Copy the run of plain text up to the next brace in one go.
    size_t next = fmt.find_first_of("{}", i);
    if (next == std::string_view::npos) next = n;
    out.append(fmt.data() + i, next - i);
    i = next;
    if (i >= n) break;
    const char c = fmt[i];
    if (c == '}') {
      if (i + 1 < n && fmt[i + 1] == '}') {
        out.push_back('}');
        i += 2;
        continue;
      }
      Fail("Input string was not in a correct format: unpaired '}' at position " + std::to_string(i));
    }
    if (i + 1 < n && fmt[i + 1] == '{') {
      out.push_back('{');
      i += 2;
      continue;
    }
    const size_t itemStart = i;
    ++i;
    auto badItem = [&](const char* why) {
      Fail(std::string("Input string was not in a correct format: ") + why + " in the item at position " +
           std::to_string(itemStart));
    };
    auto skipSpaces = [&] {
      while (i < n && fmt[i] == ' ') ++i;
    };
    if (i >= n || fmt[i] < '0' || fmt[i] > '9') badItem(i >= n ? "unpaired '{'" : "missing argument number");
    int index = 0;
    while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
      index = index * 10 + (fmt[i] - '0');
      if (index >= kMaxIndex) badItem("argument number too large");
      ++i;
    }
    skipSpaces();
    int width = 0;
    bool leftAlign = false;
    if (i < n && fmt[i] == ',') {
      ++i;
      skipSpaces();
      if (i < n && fmt[i] == '-') {
        leftAlign = true;
        ++i;
      }
      if (i >= n || fmt[i] < '0' || fmt[i] > '9') badItem("bad alignment");
      while (i < n && fmt[i] >= '0' && fmt[i] <= '9') {
        width = width * 10 + (fmt[i] - '0');
        if (width >= kMaxIndex) badItem("alignment too large");
        ++i;
      }
      skipSpaces();
    }
    std::string_view format;
    if (i < n && fmt[i] == ':') {
      const size_t start = ++i;
      while (i < n && fmt[i] != '}') {
        if (fmt[i] == '{') badItem("'{' inside the format");
        ++i;
      }
      format = fmt.substr(start, i - start);
    }
    if (i >= n || fmt[i] != '}') badItem("unpaired '{'");
    ++i;
    if (static_cast<size_t>(index) >= args.size()) {
      Fail("Index (zero based) " + std::to_string(index) + " must be less than the size of the argument list (" +
           std::to_string(args.size()) + ")");
    }
    const size_t before = out.size();
    args[static_cast<size_t>(index)].AppendTo(out, format);
    if (width > 0) {
      const size_t len = CodePoints(std::string_view(out).substr(before));
      if (len < static_cast<size_t>(width)) {
        const size_t pad = static_cast<size_t>(width) - len;
        padded += pad;
        if (padded > kMaxPadding) badItem("alignment too large for the text");
        if (leftAlign) {
          out.append(pad, ' ');
        } else {
          out.insert(before, pad, ' ');
        }
      }
    }
  }
}

std::string Format(std::string_view fmt, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(fmt.size() + 8 * args.size());
  FormatTo(out, fmt, args);
  return out;
}

std::string FormatValue(const FormatArg& value, std::string_view format) {
  std::string out;
  value.AppendTo(out, format);
  return out;
}

}  // namespace hx
