#include "client/resources/tables/csv_text.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "client/resources/tables/csv_read_error.h"
#include "client/shell/crypto/utf_text.h"

namespace {

bool IsValidUtf8Fast(std::span<const uint8_t> bytes) {
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    // Runs of ASCII eight bytes at a time.
    while (i + 8 <= n) {
      uint64_t word;
      std::memcpy(&word, bytes.data() + i, 8);
      if ((word & 0x8080808080808080ull) != 0) break;
      i += 8;
    }
    if (i >= n) break;
    uint8_t c = bytes[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0 || i + len > n) return false;
    uint32_t cp = c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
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

}  // namespace

std::string CsvText::DecodeDroppingThree(std::span<const uint8_t> bytes) {
  if (bytes.size() <= 3) return {};
  return Decode(bytes.subspan(3));
}

std::string CsvText::DecodeDroppingBom(std::span<const uint8_t> bytes) {
  if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) bytes = bytes.subspan(3);
  return Decode(bytes);
}

void CsvText::JoinCrLf(std::string& text) {
  char* const begin = text.data();
  const char* const end = begin + text.size();
  char* out = nullptr;
  const char* from = begin;
  // Moves the runs between CR LF pairs down over the dropped CRs.
  for (const char* cr; (cr = static_cast<const char*>(std::memchr(from, '\r', static_cast<size_t>(end - from)))) != nullptr;) {
    if (cr + 1 == end || cr[1] != '\n') {
      if (out != nullptr) out = std::copy(from, cr + 1, out);
      from = cr + 1;
      continue;
    }
    if (out == nullptr) {
      out = begin + (cr - begin);
    } else {
      out = std::copy(from, cr, out);
    }
    from = cr + 1;  // the LF starts the next run
  }
  if (out == nullptr) return;
  out = std::copy(from, end, out);
  text.resize(static_cast<size_t>(out - begin));
}

bool CsvText::MaskQuoted(std::string& text) {
  bool inside = false;
  char* p = text.data();
  char* const end = p + text.size();
  while (p < end) {
    if (!inside) {
      // Outside quotes only the next quote matters.
      char* q = static_cast<char*>(std::memchr(p, '"', static_cast<size_t>(end - p)));
      if (q == nullptr) break;
      inside = true;
      p = q + 1;
      continue;
    }
    char c = *p;
    if (c == '"') {
      inside = false;
    } else if (c == ',') {
      *p = '^';
    } else if (c == '\n') {
      *p = '~';
    }
    ++p;
  }
  return !inside;
}

std::vector<std::string_view> CsvText::SplitRows(std::string_view text) {
  std::vector<std::string_view> rows;
  rows.reserve(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  size_t start = 0;
  for (;;) {
    size_t lf = text.find('\n', start);
    if (lf == std::string_view::npos) {
      rows.push_back(text.substr(start));
      return rows;
    }
    rows.push_back(text.substr(start, lf - start));
    start = lf + 1;
  }
}

void CsvText::SplitCells(std::string_view row, std::vector<std::string>& cells) {
  size_t count = 0;
  const char* p = row.data();
  const char* const end = p + row.size();
  for (;;) {
    // One pass per cell: find its end and whether it needs the unmasking and unquoting steps.
    const char* start = p;
    uint8_t special = 0;
    while (p < end && *p != ',') special |= kSpecial[static_cast<uint8_t>(*p++)];
    if (count == cells.size()) cells.emplace_back();
    std::string& cell = cells[count++];
    cell.assign(start, static_cast<size_t>(p - start));
    if (special) Unmask(cell);
    if (p == end) break;
    ++p;
  }
  cells.resize(count);
}

void CsvText::Unmask(std::string& cell) {
  for (char& c : cell) {
    if (c == '^') c = ',';
    else if (c == '~') c = '\n';
  }
  if (!cell.empty() && cell[0] == '"') {
    if (cell.size() < 2) throw CsvParseError("a cell is a lone double quote");
    cell.pop_back();
    cell.erase(0, 1);
  }
  size_t q = cell.find("\"\"");
  if (q == std::string::npos) return;
  size_t out = q;
  for (size_t i = q; i < cell.size(); ++i) {
    cell[out++] = cell[i];
    if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') ++i;
  }
  cell.resize(out);
}
