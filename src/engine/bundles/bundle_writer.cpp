/*
 * Collects assets in memory and turns them into a bundle on request. Add checks and stores each
 * asset in the manifest and its payload in a separate list; ArchiveBytes puts the manifest text
 * before those payloads and has ZipEntries pack them, FileBytes puts the header in front, and
 * WriteFile stores the result. Producing the bytes changes nothing in the writer, so it can be
 * done repeatedly or between calls of Add.
 */
#include "engine/bundles/bundle_writer.h"

#include <zip.h>

#include <fstream>
#include <memory>

#include "engine/bundles/bundle_format.h"
#include "engine/bundles/zip_source.h"

namespace engine {
namespace {

// Drops an archive that was never closed successfully, without writing it; this is the way out
// when an exception leaves ZipEntries early.
struct ArchiveDiscard {
  void operator()(zip_t* archive) const { zip_discard(archive); }
};

std::string ZipErrorText(zip_error_t* error) {
  // The text belongs to the error object, so it is copied before the object is cleaned up.
  std::string text = zip_error_strerror(error);
  zip_error_fini(error);
  return text;
}

// Adds one entry whose bytes libzip reads at close time; `bytes` must outlive the close.
void AddEntry(zip_t* archive, const std::string& name, const std::vector<uint8_t>& bytes) {
  ZipSourcePtr source(zip_source_buffer(archive, bytes.data(), bytes.size(), 0));
  if (!source) throw BundleError(std::string("cannot add '") + name + "': " + zip_strerror(archive));
  // Without an overwrite flag libzip refuses a name that is already in the archive, so a repeated
  // entry ends in the exception below.
  if (zip_file_add(archive, name.c_str(), source.get(), ZIP_FL_ENC_UTF_8) < 0) {
    throw BundleError(std::string("cannot add '") + name + "': " + zip_strerror(archive));
  }
  source.release();  // owned by the archive now
}

}  // namespace

BundleWriter::BundleWriter(std::string bundleName) {
  if (bundleName.empty()) throw BundleError("a bundle needs a name");
  manifest_.name = std::move(bundleName);
}

// Each BundleError is thrown before anything is stored, so a refused asset leaves the writer as it
// was.
void BundleWriter::Add(std::string assetName, AssetType type, std::string file, std::vector<uint8_t> payload,
                       nlohmann::json metadata) {
  if (assetName.empty()) throw BundleError("an asset needs a name");
  if (manifest_.Find(assetName)) throw BundleError("asset '" + assetName + "' is added twice");
  if (!file.empty()) {
    // The manifest's own name is reserved, since ArchiveBytes adds that entry itself.
    if (!IsValidEntryName(file) || file == kManifestFileName) throw BundleError("bad payload name '" + file + "'");
    for (const auto& [existing, bytes] : payloads_) {
      if (existing == file) throw BundleError("payload '" + file + "' is added twice");
    }
    // The name is copied here because the manifest entry below takes the original.
    payloads_.emplace_back(file, std::move(payload));
  }
  manifest_.assets.push_back(ManifestEntry{std::move(assetName), type, std::move(file),
                                           metadata.is_object() ? std::move(metadata) : nlohmann::json::object()});
}

std::vector<uint8_t> BundleWriter::ArchiveBytes() const {
  const std::string manifestText = manifest_.ToJson().dump(2);
  std::vector<ZipEntry> entries{{kManifestFileName, std::vector<uint8_t>(manifestText.begin(), manifestText.end())}};
  entries.insert(entries.end(), payloads_.begin(), payloads_.end());
  return ZipEntries(entries);
}

std::vector<uint8_t> ZipEntries(const std::vector<ZipEntry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  ZipSourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  if (!buffer) throw BundleError("cannot make an archive: " + ZipErrorText(&error));
  // The archive frees its source on close; keep ours so the written bytes can be read back.
  zip_source_keep(buffer.get());
  std::unique_ptr<zip_t, ArchiveDiscard> archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
  if (!archive) {
    zip_source_free(buffer.get());  // the reference the failed open did not take
    throw BundleError("cannot make an archive: " + ZipErrorText(&error));
  }
  zip_error_fini(&error);

  for (const auto& [name, bytes] : entries) AddEntry(archive.get(), name, bytes);
  // The payloads are read and packed only here. A failed close leaves the archive open, so its
  // owner still has to discard it.
  if (zip_close(archive.get()) != 0) throw BundleError(std::string("cannot write the archive: ") + zip_strerror(archive.get()));
  // A successful close has freed the archive; without the release it would be freed a second time.
  archive.release();  // closed

  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_source_stat(buffer.get(), &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    throw BundleError("cannot size the written archive");
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(stat.size));
  if (zip_source_open(buffer.get()) != 0) throw BundleError("cannot read the written archive");
  const zip_int64_t n = zip_source_read(buffer.get(), bytes.data(), bytes.size());
  zip_source_close(buffer.get());
  if (n < 0 || static_cast<uint64_t>(n) != bytes.size()) throw BundleError("cannot read the written archive");
  return bytes;
}

std::vector<uint8_t> BundleHeader() {
  std::vector<uint8_t> header(kBundleHeaderSize, 0);
  std::copy(kBundleMagic.begin(), kBundleMagic.end(), header.begin());
  // Lowest byte first, right after the magic: version 1 is stored as 1, 0, 0, 0.
  for (size_t i = 0; i < 4; ++i) header[kBundleMagic.size() + i] = static_cast<uint8_t>(kBundleFormatVersion >> (8 * i));
  return header;
}

std::vector<uint8_t> BundleWriter::FileBytes() const {
  auto bytes = BundleHeader();
  const auto archive = ArchiveBytes();
  bytes.insert(bytes.end(), archive.begin(), archive.end());
  return bytes;
}

void BundleWriter::WriteFile(const std::filesystem::path& path) const {
  const auto bytes = FileBytes();
  std::error_code ec;
  // A failure here is not reported on its own; it shows when the temporary file cannot be opened.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  auto temp = path;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushing before the test brings write errors out of the buffer, and the end of the block
    // closes the file before it is renamed.
    out.flush();
    if (!out) throw BundleError("cannot write '" + temp.string() + "'");
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) throw BundleError("cannot write '" + path.string() + "': " + ec.message());
}

}  // namespace engine
