#pragma once
// The text steps every table reader shares: decoding, line ends, quote masking, rows and cells.
// Quote masking turns ',' and LF inside quotes into '^' and '~' so that a plain split finds rows and
// cells; the cell step turns them back. So '^' and '~' cannot be stored in a cell.
//
// The steps work in place on one editable buffer (usually the fetched file bytes themselves), and
// cells come out as views into it, so a whole table is parsed without a copy of the text or a string
// per cell.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CsvText {
 public:
  // The most cells a row may have: a table's rows are as wide as its titles, far narrower than this, and
  // without a bound a file of nothing but commas would cost a cell record for each of its bytes.
  static constexpr size_t kMaxRowCells = 16384;
  // The most a table file may hold; the largest tables (the texts of one language) take a few megabytes.
  static constexpr uint64_t kMaxTableBytes = uint64_t{64} << 20;

  // Bytes after the first three (dropped whatever they hold), as UTF-8 (invalid sequences as U+FFFD).
  static std::string DecodeDroppingThree(std::span<const uint8_t> bytes);
  // UTF-8 text with a leading UTF-8 byte-order mark removed when there is one.
  static std::string DecodeDroppingBom(std::span<const uint8_t> bytes);
  // The text after the first three bytes, editable: `bytes` itself when they are valid UTF-8 (checked
  // once here), otherwise their lossy decoding stored in `decoded`.
  static std::span<char> EditableDroppingThree(std::vector<uint8_t>& bytes, std::string& decoded);

  // Every CR LF pair becomes LF; a lone CR stays. The in-place form returns the new length.
  static void JoinCrLf(std::string& text);
  static size_t JoinCrLf(std::span<char> text);
  // Masks in place; returns false when the text ends inside quotes (an unclosed quoted cell).
  static bool MaskQuoted(std::string& text) { return MaskQuoted(std::span<char>(text)); }
  static bool MaskQuoted(std::span<char> text);
  // Rows split at every LF (a text ending in LF ends with an empty row). Views into `text`.
  static std::vector<std::string_view> SplitRows(std::string_view text);
  // The number of rows SplitRows would give.
  static size_t CountRows(std::string_view text);
  // A comment row begins with "#" or with a double quote followed by "#".
  static bool IsCommentRow(std::string_view row) {
    return (!row.empty() && row[0] == '#') || (row.size() >= 2 && row[0] == '"' && row[1] == '#');
  }
  // Cells of one masked row, unmasked and unquoted, into `cells` (reused between rows). A cell that
  // is a lone double quote, and a row of more than kMaxRowCells cells, throw CsvParseError.
  static void SplitCells(std::string_view row, std::vector<std::string>& cells);
  static std::vector<std::string> SplitCells(std::string_view row) {
    std::vector<std::string> cells;
    SplitCells(row, cells);
    return cells;
  }
  // The same, unmasking inside the row itself: the cells are views into `row`, valid while it lives
  // and is not split again.
  static void SplitCellsInPlace(std::span<char> row, std::vector<std::string_view>& cells);
};

// Walks the rows of a masked text front to back, as views into it.
class CsvRowCursor {
 public:
  explicit CsvRowCursor(std::span<char> text) : next_(text.data()), end_(text.data() + text.size()) {}
  // The next row, or false after the last one.
  bool Next(std::span<char>& row);

 private:
  char* next_;
  char* end_;
  bool done_ = false;
};
