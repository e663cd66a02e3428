#pragma once
// Reads one table file and hands its data rows to a parser: fetch (unscrambling ".et"), drop three
// bytes, join CR LF, mask quotes, split rows; row 1 holds the titles, rows 2 and 3 are skipped, comment
// rows too, every other row (empty ones included) is split into cells.

#include <functional>
#include <string>
#include <vector>

class CsvTableFile {
 public:
  using RowHandler = std::function<void(const std::vector<std::string>& titles, const std::vector<std::string>& cells)>;

  // True when the file had more than three rows. Any failure (no bytes, a bad cell, an error of the
  // handler, a quoted cell left open) throws CsvReadError naming `path`; rows handed over before stay.
  // `expectRows`, when given, hears the number of rows before any is handed over.
  static bool Read(const std::string& path, const RowHandler& handler,
                   const std::function<void(size_t)>& expectRows = nullptr);
};
