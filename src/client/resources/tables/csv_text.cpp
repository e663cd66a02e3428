#include "client/resources/tables/csv_text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "client/resources/tables/csv_read_error.h"
#include "client/core/crypto/utf_text.h"

namespace {

// Well-formed UTF-8 (no overlong forms, surrogates or code points above U+10FFFF): the text can be
// used as it stands. Tables are mostly ASCII or runs of three-byte characters; both stay on a short path.
bool IsValidUtf8Fast(std::span<const uint8_t> bytes) {
  const uint8_t* p = bytes.data();
  const uint8_t* const end = p + bytes.size();
  auto continuation = [](uint8_t b) { return (b & 0xC0) == 0x80; };
  while (p < end) {
    // Runs of ASCII eight bytes at a time, up to the first byte that is not.
    while (end - p >= 8) {
      uint64_t word;
      std::memcpy(&word, p, 8);
      const uint64_t high = word & 0x8080808080808080ull;
      if (high != 0) {
        const int bit = std::endian::native == std::endian::little ? std::countr_zero(high) : std::countl_zero(high);
        p += bit / 8;  // the first byte with its high bit set
        break;
      }
      p += 8;
    }
    // Then a run of multi-byte characters (or single ASCII bytes near the end).
    while (p < end) {
      const uint8_t c = *p;
      const ptrdiff_t left = end - p;
      if (c < 0x80) {
        if (left >= 8) break;
        ++p;
      } else if (c >= 0xE0 && c < 0xF0) {
        if (left < 3 || !continuation(p[2])) return false;
        const uint8_t lo = c == 0xE0 ? 0xA0 : 0x80;  // overlong below
        const uint8_t hi = c == 0xED ? 0x9F : 0xBF;  // surrogates above
        if (p[1] < lo || p[1] > hi) return false;
        p += 3;
      } else if (c >= 0xC2 && c < 0xE0) {
        if (left < 2 || !continuation(p[1])) return false;
        p += 2;
      } else if (c >= 0xF0 && c < 0xF5) {
        if (left < 4 || !continuation(p[2]) || !continuation(p[3])) return false;
        const uint8_t lo = c == 0xF0 ? 0x90 : 0x80;  // overlong below
        const uint8_t hi = c == 0xF4 ? 0x8F : 0xBF;  // beyond U+10FFFF above
        if (p[1] < lo || p[1] > hi) return false;
        p += 4;
      } else {
        return false;  // a stray continuation byte, an overlong two-byte lead, or no lead at all
      }
    }
  }
  return true;
}

// The characters that send a cell through the unmasking step.
constexpr auto kSpecial = [] {
  std::array<uint8_t, 256> table{};
  table[static_cast<uint8_t>('^')] = table[static_cast<uint8_t>('~')] = table[static_cast<uint8_t>('"')] = 1;
  return table;
}();

std::string Decode(std::span<const uint8_t> bytes) {
  if (IsValidUtf8Fast(bytes)) return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return TemplatePlugins::Utility::Crypto::UtfText::FromUtf8Lossy(bytes);
}

const char* Find(const char* from, const char* end, char c) {
  if (from >= end) return nullptr;
  return static_cast<const char*>(std::memchr(from, c, static_cast<size_t>(end - from)));
}

char* Find(char* from, char* end, char c) {
  if (from >= end) return nullptr;
  return static_cast<char*>(std::memchr(from, c, static_cast<size_t>(end - from)));
}

// Sixteen bytes of a row at a time: bit i is set where byte i is a comma, or a character that its
// cell must be unmasked or unquoted for. Most cells hold none and are taken as they stand.
struct BlockMasks {
  uint32_t commas;
  uint32_t specials;
};
constexpr size_t kBlock = 16;

BlockMasks ScanBlock(const char* p) {
#if defined(__SSE2__)
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i commas = _mm_cmpeq_epi8(v, _mm_set1_epi8(','));
  const __m128i specials = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('^'))),
                                        _mm_cmpeq_epi8(v, _mm_set1_epi8('~')));
  return {static_cast<uint32_t>(_mm_movemask_epi8(commas)), static_cast<uint32_t>(_mm_movemask_epi8(specials))};
#else
  BlockMasks masks{0, 0};
  for (size_t i = 0; i < kBlock; ++i) {
    masks.commas |= static_cast<uint32_t>(p[i] == ',') << i;
    masks.specials |= static_cast<uint32_t>(kSpecial[static_cast<uint8_t>(p[i])]) << i;
  }
  return masks;
#endif
}

// Unmasks and unquotes one cell in place; returns what is left of it.
std::string_view UnmaskInPlace(char* begin, char* end) {
  for (char* c = begin; c < end; ++c) {
    if (*c == '^') *c = ',';
    else if (*c == '~') *c = '\n';
  }
  if (begin < end && *begin == '"') {
    if (end - begin < 2) throw CsvParseError("a cell is a lone double quote");
    ++begin;
    --end;
  }
  // Every pair of double quotes becomes one, left to right.
  char* out = begin;
  for (const char* in = begin; in < end; ++in) {
    *out++ = *in;
    if (*in == '"' && in + 1 < end && in[1] == '"') ++in;
  }
  return {begin, static_cast<size_t>(out - begin)};
}

}  // namespace

std::string CsvText::DecodeDroppingThree(std::span<const uint8_t> bytes) {
  if (bytes.size() <= 3) return {};
  return Decode(bytes.subspan(3));
}

std::string CsvText::DecodeDroppingBom(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  return Decode(bytes);
}

std::span<char> CsvText::EditableDroppingThree(std::vector<uint8_t>& bytes, std::string& decoded) {
  if (bytes.size() <= 3) return {};
  const std::span<uint8_t> body = std::span<uint8_t>(bytes).subspan(3);
  if (IsValidUtf8Fast(body)) return {reinterpret_cast<char*>(body.data()), body.size()};
  decoded = TemplatePlugins::Utility::Crypto::UtfText::FromUtf8Lossy(body);
  return decoded;
}

void CsvText::JoinCrLf(std::string& text) { text.resize(JoinCrLf(std::span<char>(text))); }

size_t CsvText::JoinCrLf(std::span<char> text) {
  char* const begin = text.data();
  char* const end = begin + text.size();
  char* out = nullptr;
  char* from = begin;
  // Moves the runs between CR LF pairs down over the dropped CRs.
  for (char* cr; (cr = Find(from, end, '\r')) != nullptr;) {
    if (cr + 1 == end || cr[1] != '\n') {
      if (out != nullptr) out = std::copy(from, cr + 1, out);
      from = cr + 1;
      continue;
    }
    out = out == nullptr ? cr : std::copy(from, cr, out);
    from = cr + 1;  // the LF starts the next run
  }
  if (out == nullptr) return text.size();
  out = std::copy(from, end, out);
  return static_cast<size_t>(out - begin);
}

bool CsvText::MaskQuoted(std::span<char> text) {
  char* p = text.data();
  char* const end = p + text.size();
  // Outside quotes only the next quote matters; inside, the span up to the closing quote is masked.
  for (;;) {
    char* open = Find(p, end, '"');
    if (open == nullptr) return true;
    char* close = Find(open + 1, end, '"');
    char* const stop = close != nullptr ? close : end;
    for (char* c = open + 1; c < stop; ++c) {
      if (*c == ',') *c = '^';
      else if (*c == '\n') *c = '~';
    }
    if (close == nullptr) return false;
    p = close + 1;
  }
}

size_t CsvText::CountRows(std::string_view text) {
  size_t rows = 1;
  const char* p = text.data();
  const char* const end = p + text.size();
#if defined(__SSE2__)
  // Per-byte counters (a match is -1, so subtracting adds one), summed before any can pass 255.
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - p >= static_cast<ptrdiff_t>(kBlock)) {
    __m128i counts = _mm_setzero_si128();
    for (int i = 0; i < 255 && end - p >= static_cast<ptrdiff_t>(kBlock); ++i, p += kBlock) {
      counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), lf));
    }
    const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    rows += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  for (const char* lf = Find(p, end, '\n'); lf != nullptr; lf = Find(lf + 1, end, '\n')) ++rows;
  return rows;
}

std::vector<std::string_view> CsvText::SplitRows(std::string_view text) {
  std::vector<std::string_view> rows;
  rows.reserve(CountRows(text));
  const char* start = text.data();
  const char* const end = start + text.size();
  for (const char* lf; (lf = Find(start, end, '\n')) != nullptr; start = lf + 1) {
    rows.emplace_back(start, static_cast<size_t>(lf - start));
  }
  rows.emplace_back(start, static_cast<size_t>(end - start));
  return rows;
}

void CsvText::SplitCellsInPlace(std::span<char> row, std::vector<std::string_view>& cells) {
  cells.clear();
  char* const end = row.data() + row.size();
  char* cellStart = row.data();
  bool cellSpecial = false;
  auto emit = [&](char* cellEnd) {
    if (cells.size() == kMaxRowCells) {
      throw CsvParseError("a row has more than " + std::to_string(kMaxRowCells) + " cells");
    }
    cells.push_back(cellSpecial ? UnmaskInPlace(cellStart, cellEnd)
                                : std::string_view(cellStart, static_cast<size_t>(cellEnd - cellStart)));
  };
  for (char* block = row.data(); block < end; block += kBlock) {
    const size_t n = std::min(kBlock, static_cast<size_t>(end - block));
    BlockMasks masks;
    if (n == kBlock) {
      masks = ScanBlock(block);
    } else {
      // The row's tail, padded with bytes that match nothing.
      char tail[kBlock] = {};
      std::memcpy(tail, block, n);
      masks = ScanBlock(tail);
    }
    for (uint32_t commas = masks.commas; commas != 0; commas &= commas - 1) {
      const int at = std::countr_zero(commas);
      const uint32_t before = (uint32_t{1} << at) - 1;
      cellSpecial = cellSpecial || (masks.specials & before) != 0;
      masks.specials &= ~before;
      emit(block + at);
      cellStart = block + at + 1;
      cellSpecial = false;
    }
    cellSpecial = cellSpecial || masks.specials != 0;
  }
  emit(end);
}

void CsvText::SplitCells(std::string_view row, std::vector<std::string>& cells) {
  std::string copy(row);
  std::vector<std::string_view> views;
  SplitCellsInPlace(copy, views);
  cells.resize(views.size());
  for (size_t i = 0; i < views.size(); ++i) cells[i].assign(views[i]);
}

bool CsvRowCursor::Next(std::span<char>& row) {
  if (done_) return false;
  char* lf = Find(next_, end_, '\n');
  if (lf == nullptr) {
    row = {next_, static_cast<size_t>(end_ - next_)};
    done_ = true;
    return true;
  }
  row = {next_, static_cast<size_t>(lf - next_)};
  next_ = lf + 1;
  return true;
}
