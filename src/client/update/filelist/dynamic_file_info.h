#pragma once
// One line of a file list: MD5 text, length and version code. Never changed once made; the hot update's
// maps share records and replace them whole. Scripts know it as DynamicDownload.DynamicFileInfo.

#include <cstdint>
#include <memory>
#include <string>

class DynamicFileInfo {
 public:
  DynamicFileInfo(std::string m, int64_t l, std::string v) : _md5(std::move(m)), _length(l), _versionCode(std::move(v)) {}

  const std::string& md5() const { return _md5; }
  int64_t length() const { return _length; }
  const std::string& versionCode() const { return _versionCode; }

 private:
  std::string _md5;
  int64_t _length;
  std::string _versionCode;
};

using FileInfoRef = std::shared_ptr<const DynamicFileInfo>;
