/*
 * Finds and reads files of the data folder by name. ReadFile first tries a read that follows no
 * links and turns to the path from PathOf only when that read ends neither in bytes nor in a
 * missing file; both tries have the same size limit. Refused names and read errors come back as
 * results.
 */
#include "client/resources/fetch/data_folder_source.h"

#include <filesystem>

#include "client/core/files/safe_path.h"
#include "client/resources/fetch/fetch_names.h"
#include "client/core/common_variable.h"
#include "engine/io/whole_file.h"

namespace hx {

std::optional<std::string> DataFolderSource::PathOf(const std::string& name) {
  return JoinUnder(CommonVariable::PersistentDataPath(), name);
}

// With the error code, a failed check gives false instead of throwing.
bool DataFolderSource::Has(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

DataFolderSource::FileLookup DataFolderSource::Find(const std::string& name) {
  SafeJoinedFile found = SafeJoinFile(CommonVariable::PersistentDataPath(), name);
  if (!found.joined) {
    LogRefusedName(name, found.joined.error);
    return {};
  }
  // A name that joins but has no file still gives its path.
  return {found.joined.path->generic_string(), found.regularFile};
}

DataFolderSource::FileRead DataFolderSource::ReadFile(const std::string& name, uint64_t maxBytes) {
  const std::optional<std::string> joined = JoinNameUnder(CommonVariable::PersistentDataPath(), name);
  // The true marks a refused name, apart from a missing or unreadable file.
  if (!joined) return {true, std::nullopt};
  try {
    engine::LinkFreeRead read = engine::ReadWholeFileWithoutLinks(*joined, maxBytes);
    if (read.outcome == engine::LinkFreeRead::Outcome::Read) return {false, std::move(read.bytes)};
    if (read.outcome == engine::LinkFreeRead::Outcome::Missing) return {};
  } catch (const engine::FileReadError&) {
    return {};
  }
  // A link on the way: it may lead out of the folder.
  const std::optional<std::string> path = PathOf(name);
  if (!path) return {true, std::nullopt};
  try {
    return {false, engine::ReadWholeFileIfPresent(*path, maxBytes)};
  } catch (const engine::FileReadError&) {
    return {};
  }
}

}  // namespace hx
