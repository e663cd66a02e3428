#include "client/resources/tables/csv_table_file.h"

#include "client/resources/tables/csv_read_error.h"
#include "client/resources/tables/csv_text.h"
#include "client/resources/tables/table_file_source.h"
#include "client/core/config/base_config.h"
#include "client/core/log/log_manager.h"

namespace {

std::string UnclosedQuote(size_t row) {
  return "a quoted cell opened in row " + std::to_string(row) + " is never closed";
}

}  // namespace

bool CsvTableFile::Read(const std::string& path, const RowHandler& handler, const std::function<void(size_t)>& expectRows) {
  try {
    ByteBuffer bytes = TableFileSource::Fetch(path, path.ends_with(".et"));
    if (!bytes) throw CsvParseError("the file is missing or cannot be read");
    // The fetched bytes are ours alone: every step edits them in place.
    std::string decoded;
    std::span<char> text = CsvText::EditableDroppingThree(*bytes, decoded);
    text = text.first(CsvText::JoinCrLf(text));
    const bool closed = CsvText::MaskQuoted(text);
    const size_t rowCount = CsvText::CountRows(std::string_view(text.data(), text.size()));
    // An open quote swallows the rest of the file into its row: that row is the malformed one.
    if (!closed && rowCount <= 3) throw CsvParseError(UnclosedQuote(rowCount));
    if (rowCount <= 3) {
      if (BaseConfig::debugOutPut) TemplatePlugins::Log::LogManager::GetInstance().warning("parse table file {0} failed!!", path);
      return false;
    }
    if (expectRows) expectRows(rowCount - 3);
    CsvRowCursor rows(text);
    std::span<char> row;
    std::vector<std::string_view> views;
    rows.Next(row);
    CsvText::SplitCellsInPlace(row, views);
    const std::vector<std::string> titles(views.begin(), views.end());
    rows.Next(row);  // rows 2 and 3 are never parsed
    rows.Next(row);
    // The handler takes texts; these are reused from row to row, so a row costs no allocation.
    std::vector<std::string> cells;
    const size_t parsable = closed ? rowCount : rowCount - 1;
    for (size_t i = 3; i < parsable && rows.Next(row); ++i) {
      if (CsvText::IsCommentRow(std::string_view(row.data(), row.size()))) continue;
      CsvText::SplitCellsInPlace(row, views);
      cells.resize(views.size());
      for (size_t c = 0; c < views.size(); ++c) {
        cells[c].clear();  // keeps the capacity; appending skips assign's overlap handling
        cells[c].append(views[c]);
      }
      handler(titles, cells);
    }
    if (!closed) throw CsvParseError(UnclosedQuote(rowCount));
    return true;
  } catch (const CsvReadError&) {
    throw;
  } catch (const std::exception& e) {
    throw CsvReadError(path, e.what());
  }
}
