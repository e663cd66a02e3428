#pragma once
// Folder creation for the data-folder paths and the file helpers: the folder with its missing parents, a few
// attempts before the last failure is thrown. Unconfined: callers confine the path first (the data folder
// itself is the root of the confinement).

#include <string>

namespace hx {

void MakeDirectories(const std::string& dir);

}  // namespace hx
