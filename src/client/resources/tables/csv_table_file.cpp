#include "client/resources/tables/csv_table_file.h"

#include "client/resources/tables/csv_read_error.h"
#include "client/resources/tables/csv_text.h"
#include "client/resources/tables/table_file_source.h"
#include "client/shell/config/base_config.h"
#include "client/shell/log/log_manager.h"

namespace {

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string UnclosedQuote(size_t row) {
  return "a quoted cell opened in row " + std::to_string(row) + " is never closed";
}

}  // namespace

bool CsvTableFile::Read(const std::string& path, const RowHandler& handler, const std::function<void(size_t)>& expectRows) {
  try {
    ByteBuffer bytes = TableFileSource::Fetch(path, EndsWith(path, ".et"));
    if (!bytes) throw CsvParseError("the file is missing or cannot be read");
    std::string text = CsvText::DecodeDroppingThree(*bytes);
    bytes.reset();
    CsvText::JoinCrLf(text);
    const bool closed = CsvText::MaskQuoted(text);
    const std::vector<std::string_view> rows = CsvText::SplitRows(text);
    // An open quote swallows the rest of the file into its row: that row is the malformed one.
    if (!closed && rows.size() <= 3) throw CsvParseError(UnclosedQuote(rows.size()));
    if (rows.size() <= 3) {
      if (BaseConfig::debugOutPut) TemplatePlugins::Log::LogManager::GetInstance().warning("parse table file {0} failed!!", path);
      return false;
    }
    if (expectRows) expectRows(rows.size() - 3);
    const std::vector<std::string> titles = CsvText::SplitCells(rows[0]);
    std::vector<std::string> cells;
    const size_t parsable = closed ? rows.size() : rows.size() - 1;
    for (size_t i = 3; i < parsable; ++i) {
      if (CsvText::IsCommentRow(rows[i])) continue;
      CsvText::SplitCells(rows[i], cells);
      handler(titles, cells);
    }
    if (!closed) throw CsvParseError(UnclosedQuote(rows.size()));
    return true;
  } catch (const CsvReadError&) {
    throw;
  } catch (const std::exception& e) {
    throw CsvReadError(path, e.what());
  }
}
