/*
 * Packs Lua values into binary strings and reads them back, as directed by a format string. Pack,
 * Unpack and Size run the same loop: take the next option and its size, add the padding for the
 * current offset, then handle the item. FormatReader holds the byte order and alignment between
 * options, so a letter such as '>' or '!' affects only what follows it. Padding is computed from
 * the offset before the item, which is why all three have to ask for it at the same point;
 * otherwise packed data would not read back.
 */
#include "luabind/modules/struct_module.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <span>
#include <string>
#include <string_view>

#include <lua.hpp>

#include "luabind/byte_array.h"

namespace {

// Also the size of the buffer in PutInteger, so a wider integer must not get past the reader.
constexpr size_t kMaxIntSize = 32;
constexpr size_t kNativeMaxAlign = alignof(double) > alignof(int64_t) ? alignof(double) : alignof(int64_t);
constexpr size_t kMaxCount = size_t{1} << 40;  // no real format needs more; keeps sums far from overflow

enum class Endian { Little, Big };

constexpr Endian NativeEndian() {
  return std::endian::native == std::endian::little ? Endian::Little : Endian::Big;
}

// Subtracting 1 flips the lowest set bit and those below it, so the AND is zero only if no other
// bit was set: 8 & 7 is 0, but 6 & 5 is 4.
bool IsPowerOf2(size_t n) { return n != 0 && (n & (n - 1)) == 0; }

// Walks a format string one option at a time, keeping the endianness and alignment state.
class FormatReader {
 public:
  FormatReader(lua_State* L, std::string_view fmt) : L_(L), fmt_(fmt) {}

  bool Done() const { return pos_ >= fmt_.size(); }
  Endian endian() const { return endian_; }

  // Reads the next option letter and its size (0 for options that have none).
  char Next(size_t& size) {
    // Must not be called once Done() is true, as the position is not checked here.
    char opt = fmt_[pos_++];
    switch (opt) {
      case 'b': case 'B': size = sizeof(char); break;
      case 'h': case 'H': size = sizeof(short); break;
      case 'l': case 'L': size = sizeof(long); break;
      case 'T': size = sizeof(size_t); break;
      case 'f': size = sizeof(float); break;
      case 'd': size = sizeof(double); break;
      case 'x': size = 1; break;
      // A plain 'c' is one byte. 'c0' gives size 0, which the callers treat as a length found
      // elsewhere: Pack takes the whole string, Unpack the number it read just before.
      case 'c': size = Number(1); break;
      case 'i': case 'I':
        // A plain 'i' has the size of int, 'i3' three bytes; 'i0' and 'i33' are errors.
        size = Number(sizeof(int));
        if (size < 1 || size > kMaxIntSize)
          luaL_error(L_, "integral size %d is out of limits [1, %d]", static_cast<int>(size), static_cast<int>(kMaxIntSize));
        break;
      case 's': size = 0; break;
      case '>': endian_ = Endian::Big; size = 0; break;
      case '<': endian_ = Endian::Little; size = 0; break;
      case '=': endian_ = NativeEndian(); size = 0; break;
      case ' ': size = 0; break;
      case '!': {
        // A plain '!' selects the native maximum and '!4' caps alignment at 4. '!0' fails the
        // check below.
        size_t a = Number(kNativeMaxAlign);
        if (!IsPowerOf2(a)) luaL_error(L_, "alignment %d is not a power of 2", static_cast<int>(a));
        align_ = a;
        size = 0;
        break;
      }
      default: {
        char msg[48];
        std::snprintf(msg, sizeof msg, "invalid format option '%c'", std::isprint(static_cast<unsigned char>(opt)) ? opt : '?');
        luaL_argerror(L_, 1, msg);
      }
    }
    return opt;
  }

  // Padding needed before an item of `size` bytes at offset `len`.
  size_t Padding(size_t len, char opt, size_t size) const {
    // Strings are not aligned: 'c' is named here, and 's' has size 0.
    if (size == 0 || opt == 'c') return 0;
    // An item aligns to its own size, capped by the current maximum. At the initial maximum of 1
    // nothing is padded. With '!4', 'i5' aligns to 4, but 'i3' would need 3 and is an error.
    size_t a = size < align_ ? size : align_;
    if (!IsPowerOf2(a)) luaL_error(L_, "format asks for alignment %d, not a power of 2", static_cast<int>(a));
    // For a = 4 and len = 5, len & 3 is 1 and 3 bytes are needed. For len = 8 the difference is 4,
    // which the outer mask turns into 0.
    return (a - (len & (a - 1))) & (a - 1);
  }

 private:
  // Reads the digits at the current position, or returns the fallback and consumes nothing if
  // there are none.
  size_t Number(size_t fallback) {
    if (Done() || !std::isdigit(static_cast<unsigned char>(fmt_[pos_]))) return fallback;
    size_t n = 0;
    while (!Done() && std::isdigit(static_cast<unsigned char>(fmt_[pos_]))) {
      n = n * 10 + static_cast<size_t>(fmt_[pos_++] - '0');
      // Checked after each digit, so n stays small enough that the next multiplication cannot
      // wrap.
      if (n > kMaxCount) luaL_error(L_, "count in format is too large");
    }
    return n;
  }

  lua_State* L_;
  std::string_view fmt_;
  size_t pos_ = 0;
  Endian endian_ = NativeEndian();
  size_t align_ = 1;
};

// The view points into the Lua string, which stays valid because the argument remains at stack
// index 1 during the call.
std::string_view CheckFormat(lua_State* L) {
  size_t len = 0;
  const char* fmt = luaL_checklstring(L, 1, &len);
  return {fmt, len};
}

// Lays out the low `size` bytes of `value` in `endian` order; bytes past the eighth
// repeat the sign so wide fields read back as the same number.
void PutInteger(std::string& out, uint64_t value, bool negative, Endian endian, size_t size) {
  char buf[kMaxIntSize];
  for (size_t i = 0; i < size; ++i) {
    // The i < 8 test also keeps the shift below 64 bits, where it would be undefined. A value
    // wider than the field loses its high bytes: 300 (0x12c) in one byte becomes 0x2c.
    char byte = i < 8 ? static_cast<char>((value >> (8 * i)) & 0xff) : static_cast<char>(negative ? 0xff : 0);
    buf[endian == Endian::Little ? i : size - 1 - i] = byte;
  }
  out.append(buf, size);
}

// Signed and unsigned options are packed alike; the letter's case matters only when reading.
void PackInteger(lua_State* L, std::string& out, int arg, Endian endian, size_t size) {
  lua_Number n = luaL_checknumber(L, arg);
  // -2^63 <= n < 2^64 is what a 64-bit integer of either sign can hold.
  if (!(n >= -9223372036854775808.0 && n < 18446744073709551616.0)) luaL_argerror(L, arg, "integer out of range");
  // A negative number goes through int64_t because converting it directly to an unsigned type is
  // undefined. Fractions are cut toward zero, so -0.5 becomes 0 and does not count as negative.
  int64_t as_signed = n < 0 ? static_cast<int64_t>(n) : 0;
  bool negative = as_signed < 0;
  uint64_t value = n < 0 ? static_cast<uint64_t>(as_signed) : static_cast<uint64_t>(n);
  PutInteger(out, value, negative, endian, size);
}

template <typename Float>
void PutFloat(std::string& out, Float v, Endian endian) {
  char buf[sizeof(Float)];
  std::memcpy(buf, &v, sizeof v);
  if (endian != NativeEndian()) std::reverse(buf, buf + sizeof buf);
  out.append(buf, sizeof buf);
}

// Argument 1 is the format, so values start at 2; arg advances only for options that take one.
int PackInto(lua_State* L) {
  FormatReader reader(L, CheckFormat(L));
  std::string out;
  int arg = 2;
  while (!reader.Done()) {
    size_t size = 0;
    char opt = reader.Next(size);
    out.append(reader.Padding(out.size(), opt, size), '\0');
    switch (opt) {
      case 'b': case 'B': case 'h': case 'H': case 'l': case 'L': case 'T': case 'i': case 'I':
        PackInteger(L, out, arg++, reader.endian(), size);
        break;
      case 'x': out.push_back('\0'); break;
      case 'f': PutFloat(out, static_cast<float>(luaL_checknumber(L, arg++)), reader.endian()); break;
      case 'd': PutFloat(out, static_cast<double>(luaL_checknumber(L, arg++)), reader.endian()); break;
      case 'c': case 's': {
        size_t len = 0;
        const char* s = luaL_checklstring(L, arg, &len);
        // 's' and 'c0' take the whole string. 'c5' takes the first five bytes of a longer string
        // and rejects a shorter one.
        if (opt == 's' || size == 0) size = len;
        luaL_argcheck(L, len >= size, arg, "string too short");
        out.append(s, size);
        if (opt == 's') out.push_back('\0');
        ++arg;
        break;
      }
      default: break;
    }
  }
  lua_pushlstring(L, out.data(), out.size());
  return 1;
}

// The packed string is built in a C++ buffer; an allocation failure becomes a Lua error.
int Pack(lua_State* L) {
  try {
    return PackInto(L);
  } catch (const std::exception& e) {
    lua_pushstring(L, e.what());
  }
  // Raised outside the catch block, so that the exception object is gone before Lua leaves the
  // function. The message was already copied onto the Lua stack.
  return lua_error(L);
}

// Reads `size` bytes as an integer. Above eight bytes the extra bytes must only repeat
// the sign (or be zero when unsigned); anything else does not fit a Lua number's source.
lua_Number GetInteger(lua_State* L, const uint8_t* p, Endian endian, bool is_signed, size_t size) {
  // Gives the byte of weight i, least significant first, whatever the byte order.
  auto at = [&](size_t i) { return p[endian == Endian::Little ? i : size - 1 - i]; };
  uint64_t v = 0;
  size_t low = size < 8 ? size : 8;
  for (size_t i = 0; i < low; ++i) v |= uint64_t{at(i)} << (8 * i);
  // Extends the sign bit to 64 bits: the two bytes of 0xfffe have bit 15 set, so all bits from 16
  // up are filled and the result is -2. The low < 8 test avoids a shift by 64.
  if (is_signed && low < 8 && (v >> (8 * low - 1)) & 1) v |= ~uint64_t{0} << (8 * low);
  if (size > 8) {
    uint8_t fill = is_signed && (v >> 63) ? 0xff : 0;
    for (size_t i = 8; i < size; ++i)
      if (at(i) != fill) luaL_error(L, "%d-byte integer does not fit into 64 bits", static_cast<int>(size));
  }
  return is_signed ? static_cast<lua_Number>(static_cast<int64_t>(v)) : static_cast<lua_Number>(v);
}

// The bytes are copied out because p may not be aligned for Float.
template <typename Float>
lua_Number GetFloat(const uint8_t* p, Endian endian) {
  char buf[sizeof(Float)];
  std::memcpy(buf, p, sizeof buf);
  if (endian != NativeEndian()) std::reverse(buf, buf + sizeof buf);
  Float v;
  std::memcpy(&v, buf, sizeof v);
  return static_cast<lua_Number>(v);
}

// Returns the values read, followed by the position after the last one.
int Unpack(lua_State* L) {
  FormatReader reader(L, CheckFormat(L));
  std::span<const uint8_t> data = luabind::CheckBytesView(L, 2);
  lua_Number start = luaL_optnumber(L, 3, 1);
  // A start one past the end is allowed, so empty data can be read with a format that needs no
  // bytes.
  luaL_argcheck(L, start >= 1 && start <= static_cast<lua_Number>(data.size()) + 1 && start == std::floor(start), 3,
                "initial position out of data");
  const size_t ld = data.size();
  size_t pos = static_cast<size_t>(start) - 1;
  int n = 0;
  // Testing size against ld first keeps ld - size from wrapping below zero.
  auto need = [&](size_t size) { luaL_argcheck(L, size <= ld && pos <= ld - size, 2, "data string too short"); };
  while (!reader.Done()) {
    size_t size = 0;
    char opt = reader.Next(size);
    pos += reader.Padding(pos, opt, size);
    // Has to follow the padding, which may itself move pos past the end, and precede the pointer
    // made from pos.
    need(size);
    // One slot for this item's value and one for the final position pushed after the loop.
    luaL_checkstack(L, 2, "too many results");
    const uint8_t* p = data.data() + pos;
    switch (opt) {
      case 'b': case 'B': case 'h': case 'H': case 'l': case 'L': case 'T': case 'i': case 'I':
        lua_pushnumber(L, GetInteger(L, p, reader.endian(), std::islower(static_cast<unsigned char>(opt)) != 0, size));
        ++n;
        break;
      case 'f': lua_pushnumber(L, GetFloat<float>(p, reader.endian())); ++n; break;
      case 'd': lua_pushnumber(L, GetFloat<double>(p, reader.endian())); ++n; break;
      case 'c':
        if (size == 0) {
          // The length is the value just pushed, which is removed from the results: 'bc0' on the
          // bytes 3, 'a', 'b', 'c' returns "abc" and 5. The n test keeps it from taking a function
          // argument for a length.
          if (n == 0 || lua_type(L, -1) != LUA_TNUMBER) luaL_error(L, "format 'c0' needs a previous size");
          lua_Number len = lua_tonumber(L, -1);
          if (!(len >= 0) || len != std::floor(len)) luaL_error(L, "format 'c0' needs a non-negative integer size");
          // Bounds the number before the cast to size_t, which is undefined for values out of
          // range; need then checks it against the bytes left.
          luaL_argcheck(L, len <= static_cast<lua_Number>(ld), 2, "data string too short");
          lua_pop(L, 1);
          --n;
          size = static_cast<size_t>(len);
          need(size);
        }
        lua_pushlstring(L, reinterpret_cast<const char*>(p), size);
        ++n;
        break;
      case 's': {
        const void* end = pos < ld ? std::memchr(p, '\0', ld - pos) : nullptr;
        if (end == nullptr) luaL_error(L, "unfinished string in data");
        // Counts the terminator so that pos moves past it; the string pushed leaves it out.
        size = static_cast<size_t>(static_cast<const uint8_t*>(end) - p) + 1;
        lua_pushlstring(L, reinterpret_cast<const char*>(p), size - 1);
        ++n;
        break;
      }
      default: break;
    }
    pos += size;
  }
  // Positions are 1-based like the third argument, so this result can start the next call.
  lua_pushnumber(L, static_cast<lua_Number>(pos + 1));
  return n + 1;
}

// Adds up sizes and padding from offset 0: '!4bi4' is 1 byte, 3 of padding and 4 more, so 8.
int Size(lua_State* L) {
  FormatReader reader(L, CheckFormat(L));
  size_t pos = 0;
  while (!reader.Done()) {
    size_t size = 0;
    char opt = reader.Next(size);
    pos += reader.Padding(pos, opt, size);
    if (opt == 's') luaL_argerror(L, 1, "option 's' has no fixed size");
    if (opt == 'c' && size == 0) luaL_argerror(L, 1, "option 'c0' has no fixed size");
    pos += size;
    // Checked after each item, whose size is capped as well, so the sum cannot wrap in between.
    if (pos > kMaxCount * 1024) luaL_argerror(L, 1, "format size is too large");
  }
  lua_pushnumber(L, static_cast<lua_Number>(pos));
  return 1;
}

}  // namespace

// Leaves the new table on the stack as the single result and sets no global.
extern "C" int luaopen_struct(lua_State* L) {
  static const luaL_Reg kFunctions[] = {{"pack", Pack}, {"unpack", Unpack}, {"size", Size}, {nullptr, nullptr}};
  luaL_newlib(L, kFunctions);
  return 1;
}
