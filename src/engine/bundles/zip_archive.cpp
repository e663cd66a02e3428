/*
 * Wraps libzip for reading bundle archives from a file section or from memory, turning its error
 * codes into BundleError. Opening builds a source, hands it to an archive and keeps that archive
 * in an owner that closes it. Entries are then looked up by exact name, and Read unpacks one in
 * full, within a size limit set by the caller.
 */
#include "engine/bundles/zip_archive.h"

#include <zip.h>

#include <system_error>

#include "engine/bundles/bundle_format.h"
#include "engine/bundles/zip_source.h"

namespace engine {
namespace {

// Cleans up the libzip error on every way out, including the throws. The text is copied into the
// exception message before that happens.
struct ErrorGuard {
  zip_error_t error;
  ErrorGuard() { zip_error_init(&error); }
  ~ErrorGuard() { zip_error_fini(&error); }
  ErrorGuard(const ErrorGuard&) = delete;
  ErrorGuard& operator=(const ErrorGuard&) = delete;
  std::string text() { return zip_error_strerror(&error); }
};


struct FileClose {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

// Nothing is ever changed in these archives, so they are discarded and not closed with a write.
void ZipArchive::Closer::operator()(zip* archive) const { zip_discard(archive); }

ZipArchive::~ZipArchive() = default;

ZipArchive ZipArchive::OpenFile(const std::filesystem::path& path, uint64_t offset) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw BundleError("cannot open bundle file '" + path.string() + "': " + ec.message());
  // This must come before the subtraction below, which is unsigned and would wrap to a huge
  // length. A file of 1000 bytes with offset 711 leaves 289 bytes for the archive.
  if (offset > size) throw BundleError("bundle file '" + path.string() + "' is shorter than its offset");
  ErrorGuard error;
  ZipSourcePtr source(zip_source_file_create(path.c_str(), offset, static_cast<zip_int64_t>(size - offset), &error.error));
  if (!source) throw BundleError("cannot open bundle file '" + path.string() + "': " + error.text());
  // The consistency check makes libzip refuse archives whose directory and entry headers disagree.
  // On failure the source still belongs to this function and is freed by its pointer.
  zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error.error);
  if (!archive) throw BundleError("'" + path.string() + "' is not a bundle archive: " + error.text());
  source.release();  // owned by the archive now
  return ZipArchive(std::unique_ptr<zip, Closer>(archive), nullptr);
}

ZipArchive ZipArchive::OpenMemory(std::shared_ptr<const std::vector<uint8_t>> bytes) {
  if (!bytes) throw BundleError("no bundle bytes");
  ErrorGuard error;
  ZipSourcePtr source(zip_source_buffer_create(bytes->data(), bytes->size(), 0, &error.error));
  if (!source) throw BundleError("cannot read bundle bytes: " + error.text());
  zip_t* archive = zip_open_from_source(source.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error.error);
  if (!archive) throw BundleError("bytes are not a bundle archive: " + error.text());
  source.release();
  // libzip reads straight from this buffer and makes no copy, so the archive object holds on to
  // the bytes for as long as it is open.
  return ZipArchive(std::unique_ptr<zip, Closer>(archive), std::move(bytes));
}

uint64_t ZipArchive::entryCount() const {
  const zip_int64_t n = zip_get_num_entries(archive_.get(), 0);
  return n < 0 ? 0 : static_cast<uint64_t>(n);
}

bool ZipArchive::Contains(std::string_view name) const {
  // A string_view need not end in a zero byte, so a string is made for the C call.
  return zip_name_locate(archive_.get(), std::string(name).c_str(), 0) >= 0;
}

std::optional<uint64_t> ZipArchive::EntrySize(std::string_view name) const {
  zip_stat_t stat;
  zip_stat_init(&stat);
  // The size is the unpacked one stated by the archive's directory; it is not measured, so Read
  // compares it with the real data.
  if (zip_stat(archive_.get(), std::string(name).c_str(), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    return std::nullopt;
  }
  return stat.size;
}

std::vector<uint8_t> ZipArchive::Read(std::string_view name, uint64_t maxBytes) const {
  const std::string entry(name);
  const zip_int64_t index = zip_name_locate(archive_.get(), entry.c_str(), 0);
  if (index < 0) throw BundleError("bundle has no entry '" + entry + "'");
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(archive_.get(), static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE)) {
    throw BundleError("cannot read the size of '" + entry + "'");
  }
  // The limit is applied before the buffer is allocated, so a false size cannot demand a huge
  // block of memory.
  if (stat.size > maxBytes) throw BundleError("entry '" + entry + "' claims an absurd size");
  std::unique_ptr<zip_file_t, FileClose> file(zip_fopen_index(archive_.get(), static_cast<zip_uint64_t>(index), 0));
  if (!file) throw BundleError("cannot open entry '" + entry + "': " + zip_strerror(archive_.get()));
  std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
  size_t filled = 0;
  // One call may deliver less than asked for, so reading goes on until the buffer is full. An
  // early end leaves filled short and is caught after the loop.
  while (filled < bytes.size()) {
    const zip_int64_t n = zip_fread(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0) throw BundleError("entry '" + entry + "' is damaged: " + zip_file_strerror(file.get()));
    if (n == 0) break;
    filled += static_cast<size_t>(n);
  }
  // One more read lets libzip see the end of the entry and check its CRC.
  uint8_t extra;
  const zip_int64_t tail = zip_fread(file.get(), &extra, 1);
  // With a stated size of 3, filled must be 3 and tail 0. A tail of 1 means the entry holds more
  // than it stated, and a negative one means the final check failed. An empty entry skips the loop
  // but is still checked here.
  if (filled != bytes.size() || tail != 0) throw BundleError("entry '" + entry + "' is damaged or truncated");
  return bytes;
}

}  // namespace engine
