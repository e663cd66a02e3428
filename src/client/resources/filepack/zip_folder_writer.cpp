/*
 * Writes every file below a folder into one ZIP archive through libzip, with the list and the
 * entry names taken from FilePackWriter. An empty folder goes to WriteEmptyArchive instead.
 * Otherwise entries are only registered in the loop, and zip_close does the reading and writing,
 * so the source files must stay in place until it returns.
 */
#include "client/resources/filepack/zip_folder_writer.h"

#include <zip.h>

#include <memory>

#include "client/resources/filepack/file_pack_error.h"
#include "client/resources/filepack/file_pack_writer.h"
#include "client/core/crypto/file_io.h"

namespace {

// Drops the archive without writing it, so a throw before or at zip_close leaves the target as it
// was.
struct Discard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, Discard>;

// The text from zip_strerror belongs to the archive; it is copied into the exception before
// unwinding discards the archive.
[[noreturn]] void Throw(const std::string& what, zip_t* archive) {
  throw FilePackError(what + ": " + (archive != nullptr ? zip_strerror(archive) : "unknown error"));
}

// libzip writes nothing for an archive without entries; an empty ZIP is its end record alone.
void WriteEmptyArchive(const std::string& path) {
  static constexpr uint8_t kEndRecord[22] = {0x50, 0x4B, 0x05, 0x06};
  TemplatePlugins::Utility::Crypto::AtomicOutputFile out(path);
  out.Write(kEndRecord);
  out.Commit();
}

}  // namespace

void ZipFolderWriter::Write(const std::string& zippedFilePath, const std::string& dirWithSeparator) {
  const std::vector<std::filesystem::path> files = FilePackWriter::ListFiles(dirWithSeparator);
  if (files.empty()) {
    WriteEmptyArchive(zippedFilePath);
    return;
  }
  int error = 0;
  Archive archive(zip_open(zippedFilePath.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_error_t ze;
    zip_error_init_with_code(&ze, error);
    // Copied because zip_error_fini frees the text.
    std::string message = zip_error_strerror(&ze);
    zip_error_fini(&ze);
    throw FilePackError("cannot create " + zippedFilePath + ": " + message);
  }
  for (const auto& file : files) {
    const std::string name = FilePackWriter::RelativeKey(file.string(), dirWithSeparator);
    zip_source_t* source = zip_source_file(archive.get(), file.c_str(), 0, -1);
    if (source == nullptr) Throw("cannot read " + file.string(), archive.get());
    if (zip_file_add(archive.get(), name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
      // zip_file_add takes the source over only on success; after a failure it is still ours to
      // free.
      zip_source_free(source);
      Throw("cannot add " + name, archive.get());
    }
  }
  // libzip writes a temporary file and renames it over the target only when everything was written.
  if (zip_close(archive.get()) != 0) Throw("cannot write " + zippedFilePath, archive.get());
  // A successful zip_close has already freed the archive, so the deleter must not see it. After a
  // failed one the archive is still valid, for its error text and for the discard.
  archive.release();
}
