#pragma once
// The text steps every table reader shares: decoding, line ends, quote masking, rows and cells.
// Quote masking turns ',' and LF inside quotes into '^' and '~' so that a plain split finds rows and
// cells; the cell step turns them back. So '^' and '~' cannot be stored in a cell.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CsvText {
 public:
  // Bytes after the first three (dropped whatever they hold), as UTF-8 (invalid sequences as U+FFFD).
  static std::string DecodeDroppingThree(std::span<const uint8_t> bytes);
  // UTF-8 text with a leading UTF-8 byte-order mark removed when there is one.
  static std::string DecodeDroppingBom(std::span<const uint8_t> bytes);
  // Every CR LF pair becomes LF, in place; a lone CR stays.
  static void JoinCrLf(std::string& text);
  // Masks in place; returns false when the text ends inside quotes (an unclosed quoted cell).
  static bool MaskQuoted(std::string& text);
  // Rows split at every LF (a text ending in LF ends with an empty row). Views into `text`.
  static std::vector<std::string_view> SplitRows(std::string_view text);
  // A comment row begins with "#" or with a double quote followed by "#".
  static bool IsCommentRow(std::string_view row) {
    return (!row.empty() && row[0] == '#') || (row.size() >= 2 && row[0] == '"' && row[1] == '#');
  }
  // Cells of one masked row, unmasked and unquoted, into `cells` (reused between rows). A cell that
  // is a lone double quote throws CsvParseError.
  static void SplitCells(std::string_view row, std::vector<std::string>& cells);
  static std::vector<std::string> SplitCells(std::string_view row) {
    std::vector<std::string> cells;
    SplitCells(row, cells);
    return cells;
  }

 private:
  static void Unmask(std::string& cell);
};
