#include "client/resources/tables/csv_reader.h"

#include <stdexcept>

#include "client/resources/tables/csv_read_error.h"
#include "client/resources/tables/csv_text.h"
#include "client/resources/tables/table_file_source.h"

bool CSVReader::ReadFromFile(const std::string& path) {
  if (path.empty()) throw std::invalid_argument("文件路径都不传 你也要读取啊！！！！");
  ByteBuffer bytes = TableFileSource::Fetch(path, true);
  if (!bytes) throw CsvReadError(path, "the file is missing or cannot be read");
  ReadText(CsvText::DecodeDroppingThree(*bytes), path);
  return true;
}

bool CSVReader::ReadFromByteArray(const std::vector<uint8_t>& buffer, const std::string& fileName) {
  ReadText(CsvText::DecodeDroppingBom(buffer), fileName);
  return true;
}

void CSVReader::ReadText(std::string text, const std::string& source) {
  try {
    CsvText::JoinCrLf(text);
    const bool closed = CsvText::MaskQuoted(text);
    const std::vector<std::string_view> rows = CsvText::SplitRows(text);
    const size_t parsable = closed ? rows.size() : rows.size() - 1;
    for (size_t i = 0; i < parsable; ++i) {
      if (rows[i].empty() || CsvText::IsCommentRow(rows[i])) continue;
      SetValueToList(rows[i], static_cast<int32_t>(i + 1));
    }
    if (!closed) throw CsvParseError("a quoted cell opened in row " + std::to_string(rows.size()) + " is never closed");
  } catch (const CsvReadError&) {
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
  const std::vector<std::string> cells = CsvText::SplitCells(fileDataString);
  if (rowIndex == 1) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (!cells[i].empty() && cells[i][0] == '#') skipList.push_back(static_cast<int32_t>(i));
    }
  }
  LineValue line;
  line.lineNo = rowIndex;
  line.lineContent.reserve(cells.size());
  if (SetRowValue(cells, &line)) m_list.push_back(std::move(line));
}

bool CSVReader::SetRowValue(const std::vector<std::string>& objs, LineValue* lineValue) {
  if (lineValue == nullptr) return false;
  for (size_t i = 0; i < objs.size(); ++i) {
    bool skipped = false;
    for (int32_t s : skipList) skipped = skipped || static_cast<size_t>(s) == i;
    if (skipped) continue;
    FileValue value;
    value.fileData = objs[i].find('%') != std::string::npos ? ReplaceString(objs[i]) : objs[i];
    lineValue->lineContent.push_back(std::move(value));
  }
  return true;
}

int32_t CSVReader::needReplace(const std::string& replaceString) {
  for (const char* placeholder : {"%d", "%s", "%f"}) {
    size_t at = replaceString.find(placeholder);
    if (at != std::string::npos) return static_cast<int32_t>(at);
  }
  return -1;
}

std::string CSVReader::ReplaceString(std::string temp) {
  int32_t item = 0;
  for (int32_t at; (at = needReplace(temp)) >= 0; ++item) {
    temp.replace(static_cast<size_t>(at), 2, "{" + std::to_string(item) + "}");
  }
  return temp;
}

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
