#pragma once
// A table file that could not be read or parsed. Raised to the caller of the lookup, as the tables do;
// its text names the file.

#include <stdexcept>
#include <string>

class CsvReadError : public std::runtime_error {
 public:
  CsvReadError(const std::string& path, const std::string& message)
      : std::runtime_error("读取文件[" + path + "]出异常了哦：" + message) {}
};

// A fault inside one file (bad cell, bad number); wrapped into CsvReadError with the path.
class CsvParseError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
