#include "client/resources/fetch/replace_file.h"

#include "client/core/crypto/file_io.h"

namespace hx {

void ReplaceFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  // A fresh temporary name, created exclusively: a file or link planted beside the destination is never
  // written through.
  TemplatePlugins::Utility::Crypto::AtomicOutputFile out(path);
  out.Write(bytes);
  out.Commit();
}

}  // namespace hx
