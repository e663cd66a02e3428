#pragma once
// Reading and writing the text of the file lists: lines split at line feeds, the local list's own form
// ("path=md5=length\r\n" per entry, UTF-8 without a byte-order mark), and the one way a listed name
// becomes a path under the data folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/update/filelist/ordered_file_map.h"

namespace hx {

std::vector<std::string> SplitLines(std::string_view text);
// The lines of a list file in the data folder, read with the size limit of file lists
// (kMaxFileListBytes); none for a missing, unreadable or larger file (logged).
std::vector<std::string> ReadListLines(const std::string& path);

// The local list's text for the entries in order.
std::string LocalListText(const OrderedFileMap& entries);

// dataRoot + path through the safe-path function; none (with the reason in *why) when the name is refused.
std::optional<std::string> DataPathOf(const std::string& dataRoot, const std::string& path, std::string* why = nullptr);

// A path whose file needs the game restarted once it has changed: ".dll" or "ShaderList" in it (letter
// case counts).
bool NeedsRestart(const std::string& path);

}  // namespace hx
