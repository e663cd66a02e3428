#pragma once
// A standalone row reader: every row of a file as cells, columns whose title begins with "#" left out,
// "%d"/"%s"/"%f" placeholders turned into composite-format items.

#include <any>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/files/common_variable_files.h"

enum class enumFieldType : int32_t { field_int = 0, field_string = 1, field_float = 2, filed_maxtype = 3 };

struct FileValue {
  enumFieldType valueType = enumFieldType::field_int;
  std::any fileData;  // the cell's text (std::string)
};

class LineValue {
 public:
  int32_t lineNo = 0;
  std::vector<FileValue> lineContent;
};

class CSVReader {
 public:
  std::vector<LineValue> m_list;
  std::vector<int32_t> skipList;

  void ReSet() {
    m_list.clear();
    skipList.clear();
  }

  // An empty path throws std::invalid_argument("文件路径都不传 你也要读取啊！！！！"); a read error
  // throws CsvReadError naming the path. Rows are always unscrambled (on phones) and lose three bytes.
  bool ReadFromFile(const std::string& path);
  // From memory: a byte-order mark is dropped when present, nothing is unscrambled.
  bool ReadFromByteArray(const std::vector<uint8_t>& buffer, const std::string& fileName);

  // Quote masking (',' -> '^', LF -> '~' inside quotes).
  static std::string dealSpecialChar(std::string fileDataString);
  void SetValueToList(std::string_view fileDataString, int32_t rowIndex);
  bool SetRowValue(const std::vector<std::string>& objs, LineValue* lineValue);
  static int32_t needReplace(const std::string& replaceString);
  static std::string ReplaceString(std::string temp);
  static std::string RepleaseSemicoion(std::string fileDataString);

 private:
  // Parses an editable text in place.
  void ReadText(std::span<char> text, const std::string& source);
  // SetValueToList over a row of that text, splitting it in place.
  void AddRow(std::span<char> row, int32_t rowIndex);
  bool IsSkipped(size_t column) const;

  std::vector<std::string_view> cells_;  // the current row's cells, reused
};

// The one reader the tables share.
class CSVReaderGetter {
 public:
  static inline std::shared_ptr<CSVReader> csvReader = std::make_shared<CSVReader>();
  static void ResetStatics() { csvReader = std::make_shared<CSVReader>(); }
};
