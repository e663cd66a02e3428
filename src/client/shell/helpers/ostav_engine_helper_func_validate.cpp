// Input validators. Characters are UTF-16 code units, as the scripts' texts count them.

#include <stdexcept>

#include "client/shell/helpers/ostav_engine_helper_func.h"
#include "client/core/text/emoji_units.h"
#include "client/core/text/float_message_sink.h"
#include "client/core/text/tick_date_time.h"
#include "client/core/text/unicode_classes.h"
#include "client/core/text/utf16_text.h"

namespace TemplatePlugins::Utility {

namespace {

using hx::UnicodeClasses;

// Unwraps an optional argument or throws std::invalid_argument naming the parameter, so validators
// that use it treat null as a caller's error, while those that test the optional themselves just
// answer false. The result refers to the caller's string and lives only as long as it does.
const std::string& Required(const std::optional<std::string>& text, const char* name) {
  if (!text) throw std::invalid_argument(std::string("Value cannot be null. (Parameter '") + name + "')");
  return *text;
}

std::u16string Units(const std::string& text) { return hx::Utf16Text::FromUtf8(text); }

// True for empty input, since no unit fails: a caller that must refuse empty text has to check the
// length itself.
bool AllDigits(std::u16string_view units) {
  for (char16_t u : units) {
    if (!UnicodeClasses::IsDecimalDigit(u)) return false;
  }
  return true;
}

// The end anchor of the patterns also matches before one final line feed.
std::u16string_view BeforeFinalLineFeed(std::u16string_view units) {
  // Removes one line feed at most: "ab\n" becomes "ab", but "ab\n\n" keeps a line feed that the
  // caller's unit check then refuses.
  if (!units.empty() && units.back() == u'\n') units.remove_suffix(1);
  return units;
}

bool IsAsciiDigit(char16_t u) { return u >= u'0' && u <= u'9'; }
bool IsAsciiLetter(char16_t u) { return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'); }

// Non-empty, every unit a word character; for the first local segment only [A-Za-z0-9_-].
bool WordSegment(std::u16string_view segment, bool asciiOnly) {
  // Refusing an empty segment is what rejects doubled, leading and trailing dots, because
  // SplitUnits turns each of them into an empty part.
  if (segment.empty()) return false;
  for (char16_t u : segment) {
    bool ok = asciiOnly ? (IsAsciiDigit(u) || IsAsciiLetter(u) || u == u'_' || u == u'-') : UnicodeClasses::IsWordChar(u);
    if (!ok) return false;
  }
  return true;
}

// Keeps empty parts, so n separators give n + 1 parts: "a..b" yields "a", "" and "b", and empty
// text yields one empty part. The parts are views into the text, which must outlive them.
std::vector<std::u16string_view> SplitUnits(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::u16string_view::npos ? std::u16string_view::npos : at - start));
    if (at == std::u16string_view::npos) return parts;
    // After a trailing separator start equals the text's size, which find and substr both accept,
    // so the last part comes out empty.
    start = at + 1;
  }
}

// A 64-bit integer as the scripts' parser reads it: blanks around, an optional sign, ASCII digits.
bool TryParseInt64(std::u16string_view s, int64_t& value) {
  while (!s.empty() && UnicodeClasses::IsWhiteSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && UnicodeClasses::IsWhiteSpace(s.back())) s.remove_suffix(1);
  bool negative = false;
  if (!s.empty() && (s[0] == u'+' || s[0] == u'-')) {
    negative = s[0] == u'-';
    s.remove_prefix(1);
  }
  if (s.empty()) return false;
  uint64_t v = 0;
  for (char16_t u : s) {
    if (!IsAsciiDigit(u)) return false;
    // Tested before multiplying, so v * 10 + 9 still fits in 64 unsigned bits and a long digit
    // string fails instead of wrapping round.
    if (v > (UINT64_MAX - 9) / 10) return false;
    v = v * 10 + static_cast<uint64_t>(u - u'0');
  }
  // A negative number may have a magnitude one larger, so "-9223372036854775808" is read and the
  // same digits without the sign are refused. On any failure value is left untouched.
  if (v > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return false;
  // The negation is done unsigned because the magnitude of the smallest int64_t has no positive
  // int64_t form.
  value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
  return true;
}

bool IsLeapByRule(int32_t century, int32_t yy) {
  // The pattern's leap rule: yy a non-zero multiple of 4, or yy 00 with a non-zero multiple of 4 before it.
  return yy != 0 ? yy % 4 == 0 : (century != 0 && century % 4 == 0);
}

}  // namespace

bool OstavEngineHelperFunc::IsMobilePhone(const std::optional<std::string>& cellPhone) {
  if (!cellPhone) return false;
  std::u16string u = Units(*cellPhone);
  // The length test comes first, so u[0] is never read from an empty text. Nothing is trimmed: a
  // blank or line feed counts as a unit and fails.
  return u.size() == 11 && u[0] == u'1' && AllDigits(u);
}

bool OstavEngineHelperFunc::IsGTMobilePhone(const std::optional<std::string>& cellPhone) {
  if (!cellPhone) return false;
  std::u16string u = Units(*cellPhone);
  return u.size() == 10 && AllDigits(u);
}

bool OstavEngineHelperFunc::IsEmail(const std::optional<std::string>& email) {
  // ^\s*([A-Za-z0-9_-]+(\.\w+)*@(\w+\.)+\w{2,5})\s*$ : the core holds no blank, so blanks around it
  // are simply trimmed, and its parts split cleanly at "@" and ".".
  std::u16string units = Units(Required(email, "input"));
  // The views made from here on point into units, so units must stay alive and unchanged until the
  // method returns.
  std::u16string_view core = units;
  while (!core.empty() && UnicodeClasses::IsWhiteSpace(core.front())) core.remove_prefix(1);
  while (!core.empty() && UnicodeClasses::IsWhiteSpace(core.back())) core.remove_suffix(1);
  std::vector<std::u16string_view> halves = SplitUnits(core, u'@');
  // Exactly one "@" gives two halves; none gives one and two give three.
  if (halves.size() != 2) return false;
  std::vector<std::u16string_view> local = SplitUnits(halves[0], u'.');
  for (size_t i = 0; i < local.size(); ++i) {
    if (!WordSegment(local[i], i == 0)) return false;
  }
  std::vector<std::u16string_view> domain = SplitUnits(halves[1], u'.');
  if (domain.size() < 2) return false;
  for (std::u16string_view segment : domain) {
    if (!WordSegment(segment, false)) return false;
  }
  return domain.back().size() >= 2 && domain.back().size() <= 5;
}

// Empty text counts as all digits here, whereas IsNumeric refuses it; null throws here and is
// false there.
bool OstavEngineHelperFunc::IsAllDigit(const std::optional<std::string>& content) {
  return AllDigits(Units(Required(content, "s")));
}

bool OstavEngineHelperFunc::IsNumeric(const std::optional<std::string>& s) {
  if (!s || s->empty()) return false;
  for (char16_t u : Units(*s)) {
    if (!UnicodeClasses::IsNumber(u)) return false;
  }
  return true;
}

bool OstavEngineHelperFunc::IsHex(const std::optional<std::string>& hex) {
  std::u16string units = Units(Required(hex, "input"));
  std::u16string_view body = BeforeFinalLineFeed(units);
  if (body.empty()) return false;
  for (char16_t u : body) {
    if (!(IsAsciiDigit(u) || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F'))) return false;
  }
  return true;
}

// Accepts only the form yyyy-mm-dd. It works on UTF-8 bytes, which is enough because a byte of a
// non-ASCII character is never a digit or a dash. ValidateIDCard also relies on it for the date
// inside a card number.
bool OstavEngineHelperFunc::IsBirthday(const std::optional<std::string>& birthday) {
  if (!birthday) return false;
  const std::string& s = *birthday;
  size_t dashes = 0;
  for (char c : s) dashes += c == '-';
  if (dashes != 2) return false;
  auto digit = [&](size_t i) { return s[i] >= '0' && s[i] <= '9'; };
  // The size is tested before any index is used, and the digit and number helpers below depend on
  // that.
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!digit(i)) return false;
  }
  auto number = [&](size_t at, size_t n) {
    int32_t v = 0;
    for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
    return v;
  };
  const int32_t year = number(0, 4), month = number(5, 2), day = number(8, 2);
  if (year == 0 || month < 1 || month > 12 || day < 1) return false;
  bool valid;
  if (day <= 28) {
    valid = true;
  } else if (day <= 30) {
    // Days 29 and 30 exist in every month but February, which has a 29th in leap years only: 2000
    // splits into 20 and 0 and passes as 20 % 4 is 0, while 2023 gives 23 % 4 = 3 and fails.
    valid = month != 2 || (day == 29 && IsLeapByRule(year / 100, year % 100));
  } else {
    valid = day == 31 && (month == 1 || month == 3 || month == 5 || month == 7 || month == 8 || month == 10 || month == 12);
  }
  // The earliest accepted year is 1901; the latest is the current one.
  if (!valid || year <= 1900) return false;
  return year <= hx::TickDateTime::Now().Year();
}

bool OstavEngineHelperFunc::CheckPassword(const std::optional<std::string>& password) {
  std::u16string u = Units(Required(password, "input"));
  // The length is in UTF-16 units, so a character outside the basic plane counts as two. Other
  // characters than ASCII letters and digits are allowed but satisfy neither requirement below.
  if (u.size() < 8 || u.size() > 16) return false;
  bool digit = false, letter = false;
  for (char16_t c : u) {
    digit = digit || IsAsciiDigit(c);
    letter = letter || IsAsciiLetter(c);
  }
  return digit && letter;
}

bool OstavEngineHelperFunc::ValidateCN(const std::optional<std::string>& name) {
  if (!name) return false;
  std::u16string units = Units(*name);
  std::u16string_view body = BeforeFinalLineFeed(units);
  if (body.size() < 2 || body.size() > 20) return false;
  for (char16_t u : body) {
    if (u < 0x4E00 || u > 0x9FA5) return false;
  }
  return true;
}

// Runs from cheap shape checks to the checksum, and the later steps index and convert without
// checks of their own because the earlier ones have fixed the length and the digits.
bool OstavEngineHelperFunc::ValidateIDCard(const std::optional<std::string>& card_value, bool age18) {
  if (!card_value || card_value->empty()) return false;
  std::u16string card = Units(*card_value);
  if (card.size() != 18) return false;
  int64_t first17 = 0;
  // The lower bound is the smallest 17-digit number. A sign, a blank or a leading zero would leave
  // fewer significant digits, so passing proves that all 17 units are ASCII digits, as the
  // weighted sum below needs.
  if (!TryParseInt64(std::u16string_view(card).substr(0, 17), first17) || first17 < 10'000'000'000'000'000) return false;
  std::u16string zeroed = card;
  for (char16_t& u : zeroed) {
    if (u == u'x' || u == u'X') u = u'0';
  }
  int64_t whole = 0;
  if (!TryParseInt64(zeroed, whole)) return false;
  static constexpr std::u16string_view kRegions =
      u"11x22x35x44x53x12x23x36x45x54x13x31x37x46x61x14x32x41x50x62x15x33x42x51x63x21x34x43x52x64x65x71x81x82x91";
  // The "x" between the codes stops a match across two neighbours: without it "45" and "54" side
  // by side would let "55" through.
  if (kRegions.find(std::u16string_view(card).substr(0, 2)) == std::u16string_view::npos) return false;
  std::u16string date = card.substr(6, 4) + u"-" + card.substr(10, 2) + u"-" + card.substr(12, 2);
  std::string dateText = hx::Utf16Text::ToUtf8(date);
  if (!IsBirthday(dateText)) return false;
  // IsBirthday has proved these four characters to be digits, so stoi cannot throw.
  if (age18 && std::stoi(dateText.substr(0, 4)) > 1999) return false;
  static constexpr int32_t kWeights[] = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
  static constexpr char16_t kCheck[] = u"10x98765432";
  int32_t sum = 0;
  for (size_t i = 0; i < 17; ++i) sum += (card[i] - u'0') * kWeights[i];
  char16_t last = card[17] == u'X' ? u'x' : card[17];
  // The remainder picks the expected last character: 0 expects "1", 1 expects "0" and 2 expects
  // "x". A capital X was folded to "x" just above to match.
  return kCheck[sum % 11] == last;
}

// Shows the player a message for each refusal, so calling it is not a silent test. The checks run
// in the order empty, forbidden character, length, and only the first failure is reported.
bool OstavEngineHelperFunc::ValidateInput(const std::optional<std::string>& content, int32_t limit) {
  const std::string& text = Required(content, "content");
  if (text.empty()) {
    hx::FloatMessageSink::Show(GetLocalString(50019, "输入的内容不能为空"));
    return false;
  }
  std::u16string units = Units(text);
  for (char16_t u : units) {
    if (isEmojiCharacter(u) || u == u'\n' || u == u'\r' || u == u' ') {
      hx::FloatMessageSink::Show(GetLocalString(50020, "输入的内容含有非法字符"));
      return false;
    }
  }
  const int64_t a = static_cast<int64_t>(units.size());
  const int64_t u8 = static_cast<int64_t>(hx::Utf16Text::ToUtf8(units).size());
  // Gives ASCII a width of 1 and a three-byte character such as a Chinese one a width of 2: "ab中文"
  // has 4 units and 8 bytes, so 4 + (8 - 4) / 2 = 6, and a limit of 6 accepts it.
  if (limit >= a + (u8 - a) / 2) return true;
  hx::FloatMessageSink::Show(GetLocalString(50021, "输入的内容过长，请重新输入"));
  return false;
}

bool OstavEngineHelperFunc::IsIncludeEmoji(const std::optional<std::string>& content) {
  for (char16_t u : Units(Required(content, "content"))) {
    if (isEmojiCharacter(u)) return true;
  }
  return false;
}

std::string OstavEngineHelperFunc::FilterEmoji(const std::optional<std::string>& content) {
  return hx::RemoveEmojiUnits(Required(content, "content"));
}

// Keeps the leading run of units in the range and drops everything from the first other one, even
// if valid units follow: "王a明" becomes "王". The result may be empty.
std::string OstavEngineHelperFunc::NameInputChange(const std::optional<std::string>& input) {
  std::u16string units = Units(Required(input, "input"));
  size_t cut = 0;
  while (cut < units.size() && units[cut] >= 0x4E00 && units[cut] <= 0x9FBB) ++cut;
  return hx::Utf16Text::ToUtf8(std::u16string_view(units).substr(0, cut));
}

}  // namespace TemplatePlugins::Utility
