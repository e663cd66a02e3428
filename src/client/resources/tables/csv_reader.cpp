/*
 * Turns table text into rows of cells kept in m_list. Both entry points first get an editable copy
 * of the text, and ReadText then joins line ends, masks quoted separators, walks the rows and
 * hands them to AddRow. Row 1 fills skipList, which decides the columns kept in that row and the
 * later ones. Both lists only grow, so ReSet has to be called between files that should not be
 * mixed.
 */
#include "client/resources/tables/csv_reader.h"

#include <stdexcept>

#include "client/resources/tables/csv_read_error.h"
#include "client/resources/tables/csv_text.h"
#include "client/resources/tables/table_file_source.h"

bool CSVReader::ReadFromFile(const std::string& path) {
  if (path.empty()) throw std::invalid_argument("文件路径都不传 你也要读取啊！！！！");
  ByteBuffer bytes = TableFileSource::Fetch(path, true);
  if (!bytes) throw CsvReadError(path, "the file is missing or cannot be read");
  // The span passed on does not own its characters, so bytes and decoded must both live until
  // ReadText has copied the cells.
  std::string decoded;
  ReadText(CsvText::EditableDroppingThree(*bytes, decoded), path);
  return true;
}

bool CSVReader::ReadFromByteArray(const std::vector<uint8_t>& buffer, const std::string& fileName) {
  std::string text = CsvText::DecodeDroppingBom(buffer);
  ReadText(text, fileName);
  return true;
}

void CSVReader::ReadText(std::span<char> text, const std::string& source) {
  try {
    text = text.first(CsvText::JoinCrLf(text));
    // Masking has to come before the rows are counted, since a line break inside quotes would
    // otherwise end a row.
    const bool closed = CsvText::MaskQuoted(text);
    const size_t rowCount = CsvText::CountRows(std::string_view(text.data(), text.size()));
    m_list.reserve(m_list.size() + rowCount);
    CsvRowCursor rows(text);
    std::span<char> row;
    // An open quote draws the rest of the text into the last row. With 5 rows, rows 1 to 4 are
    // stored and the error then names row 5.
    const size_t parsable = closed ? rowCount : rowCount - 1;
    for (size_t i = 0; i < parsable && rows.Next(row); ++i) {
      if (row.empty() || CsvText::IsCommentRow(std::string_view(row.data(), row.size()))) continue;
      // The number counts blank and comment rows as well, so it matches the place in the text, and
      // titles are recognised only in row 1.
      AddRow(row, static_cast<int32_t>(i + 1));
    }
    if (!closed) throw CsvParseError("a quoted cell opened in row " + std::to_string(rowCount) + " is never closed");
  } catch (const CsvReadError&) {
    // Passed on unchanged so that the path is not wrapped into the message twice.
    throw;
  } catch (const std::exception& e) {
    throw CsvReadError(source, e.what());
  }
}

std::string CSVReader::dealSpecialChar(std::string fileDataString) {
  CsvText::MaskQuoted(fileDataString);
  return fileDataString;
}

void CSVReader::SetValueToList(std::string_view fileDataString, int32_t rowIndex) {
  // AddRow splits its row in place, so it works on a copy here.
  std::string row(fileDataString);
  AddRow(row, rowIndex);
}

void CSVReader::AddRow(std::span<char> row, int32_t rowIndex) {
  // The cells are views into the row and are valid only while it lives; their text is copied
  // below.
  CsvText::SplitCellsInPlace(row, cells_);
  // For the titles "id,#note,name" column 1 is skipped, and the rows keep columns 0 and 2 as
  // entries 0 and 1 of lineContent.
  if (rowIndex == 1) {
    for (size_t i = 0; i < cells_.size(); ++i) {
      if (!cells_[i].empty() && cells_[i][0] == '#') skipList.push_back(static_cast<int32_t>(i));
    }
  }
  // As SetRowValue does, with each text made once, straight from the row.
  LineValue line;
  line.lineNo = rowIndex;
  line.lineContent.reserve(cells_.size());
  for (size_t i = 0; i < cells_.size(); ++i) {
    if (IsSkipped(i)) continue;
    const std::string_view cell = cells_[i];
    FileValue& value = line.lineContent.emplace_back();
    if (cell.find('%') != std::string_view::npos) {
      value.fileData = ReplaceString(std::string(cell));
    } else {
      value.fileData.emplace<std::string>(cell);
    }
  }
  m_list.push_back(std::move(line));
}

bool CSVReader::IsSkipped(size_t column) const {
  for (int32_t s : skipList) {
    if (static_cast<size_t>(s) == column) return true;
  }
  return false;
}

// Appends to whatever lineContent already holds and leaves lineNo alone; a null target gives
// false.
bool CSVReader::SetRowValue(const std::vector<std::string>& objs, LineValue* lineValue) {
  if (lineValue == nullptr) return false;
  for (size_t i = 0; i < objs.size(); ++i) {
    if (IsSkipped(i)) continue;
    FileValue value;
    value.fileData = objs[i].find('%') != std::string::npos ? ReplaceString(objs[i]) : objs[i];
    lineValue->lineContent.push_back(std::move(value));
  }
  return true;
}

// Searches by kind, first %d, then %s, then %f, so the position returned need not be the leftmost
// placeholder; -1 means none is left.
int32_t CSVReader::needReplace(const std::string& replaceString) {
  for (const char* placeholder : {"%d", "%s", "%f"}) {
    size_t at = replaceString.find(placeholder);
    if (at != std::string::npos) return static_cast<int32_t>(at);
  }
  return -1;
}

// Items are numbered in the order needReplace finds them: "%s x%d" becomes "%s x{0}" and then "{1}
// x{0}". The inserted text holds no percent sign, so the loop ends.
std::string CSVReader::ReplaceString(std::string temp) {
  int32_t item = 0;
  for (int32_t at; (at = needReplace(temp)) >= 0; ++item) {
    temp.replace(static_cast<size_t>(at), 2, "{" + std::to_string(item) + "}");
  }
  return temp;
}

// Masks commas only between paired quotes: a,"b,c",d becomes a,"b^c",d. Text after a last unpaired
// quote stays as it is, and so do line breaks.
std::string CSVReader::RepleaseSemicoion(std::string fileDataString) {
  size_t open = fileDataString.find('"');
  while (open != std::string::npos) {
    size_t close = fileDataString.find('"', open + 1);
    if (close == std::string::npos) break;
    for (size_t i = open; i <= close; ++i) {
      if (fileDataString[i] == ',') fileDataString[i] = '^';
    }
    open = fileDataString.find('"', close + 1);
  }
  return fileDataString;
}
