// libFuzzer target for the hot update's file lists: the input is a list as the server sends it (or as the
// data folder keeps it). Every line must be read or refused without another exception; lengths that are
// read lie between 0 and kMaxListedLength and add up without overflowing; every accepted name joins under
// the data folder or is refused; and the local list written from the entries reads back as the same
// entries.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <unistd.h>

#include "client/core/files/file_list_line.h"
#include "client/update/filelist/file_list_text.h"
#include "client/update/filelist/ordered_file_map.h"
#include "engine/core/math.h"

namespace fs = std::filesystem;

namespace {

bool ReadLine(const std::string& line, std::string& file, std::string& md5, int64_t& length, std::string& version) {
  try {
    return CommonVariableFileList::GetFileMD5(line, file, md5, length, version);
  } catch (const std::invalid_argument&) {
    return false;
  }
}

OrderedFileMap Entries(std::string_view text) {
  OrderedFileMap entries;
  std::string file, md5, version;
  int64_t length = 0;
  for (const std::string& line : hx::SplitLines(text)) {
    if (!ReadLine(line, file, md5, length, version)) continue;
    if (length < 0 || length > kMaxListedLength) __builtin_trap();
    entries.Set(file, std::make_shared<DynamicFileInfo>(md5, length, ""));
  }
  return entries;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const fs::path root = [] {
    fs::path folder = fs::temp_directory_path() / ("hx-list-fuzz-" + std::to_string(::getpid())) / "data";
    fs::create_directories(folder);
    return folder;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const OrderedFileMap entries = Entries(text);

  int64_t total = 0;
  for (const auto& [path, info] : entries.entries()) {
    total = engine::SaturatingAdd(total, info->length());
    if (total < 0) __builtin_trap();
    if (const std::optional<std::string> target = hx::DataPathOf(root.string() + "/", path)) {
      if (!target->starts_with(root.string() + "/")) __builtin_trap();
    }
  }

  // The local list's own form reads back entry for entry.
  const OrderedFileMap again = Entries(hx::LocalListText(entries));
  if (again.size() != entries.size()) __builtin_trap();
  for (size_t i = 0; i < entries.size(); ++i) {
    const auto& [path, info] = entries.entries()[i];
    const auto& [pathAgain, infoAgain] = again.entries()[i];
    if (path != pathAgain || info->md5() != infoAgain->md5() || info->length() != infoAgain->length()) __builtin_trap();
  }
  return 0;
}
