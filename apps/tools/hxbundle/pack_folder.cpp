/*
 * Turns a folder or a single file into a bundle writer filled with assets, which the caller then
 * writes out. PackFolder looks for a description in the folder and follows its list if there is
 * one; otherwise it walks the tree and derives names and types from the paths. PackFile applies
 * the same naming and typing to one file. Payloads are read whole into memory as they are added,
 * and problems found on the way are thrown as exceptions.
 */
#include "pack_folder.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace hxbundle {
namespace {

// Binary mode keeps the bytes unchanged on platforms that translate line ends. An empty file gives
// an empty vector, not an error.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read '" + path.string() + "'");
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Assets are added in the order of the list, and files in the folder that the list does not name
// are left out. The first bad entry throws, so no partly filled writer is returned.
engine::BundleWriter FromDescription(const std::filesystem::path& folder, const std::filesystem::path& description) {
  const auto bytes = ReadFile(description);
  // The last argument turns parse exceptions off: a syntax error gives a discarded value, which
  // the next line tests together with the wrong top-level type.
  const auto json = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (json.is_discarded() || !json.is_object()) throw std::runtime_error("bundle.json is not a JSON object");
  if (!json.contains("name") || !json["name"].is_string()) throw std::runtime_error("bundle.json has no name");
  engine::BundleWriter writer(json["name"].get<std::string>());
  if (!json.contains("assets") || !json["assets"].is_array()) throw std::runtime_error("bundle.json has no asset list");
  for (const auto& asset : json["assets"]) {
    if (!asset.is_object() || !asset.contains("name") || !asset["name"].is_string() || !asset.contains("type") ||
        !asset["type"].is_string()) {
      throw std::runtime_error("bundle.json: every asset needs a name and a type");
    }
    const auto name = asset["name"].get<std::string>();
    const auto type = engine::ParseAssetType(asset["type"].get<std::string>());
    if (!type) throw std::runtime_error("bundle.json: asset '" + name + "' has an unknown type");
    // Without a "file" key both stay empty, and the asset is added with its metadata alone.
    std::string file;
    std::vector<uint8_t> payload;
    if (asset.contains("file")) {
      file = asset["file"].get<std::string>();
      // Checked before it becomes a path, so a description cannot reach outside its folder.
      if (!engine::IsValidEntryName(file)) throw std::runtime_error("bundle.json: bad file name '" + file + "'");
      payload = ReadFile(folder / file);
    }
    // An asset without "metadata" gets an empty object.
    writer.Add(name, *type, file, std::move(payload), asset.value("metadata", nlohmann::json::object()));
  }
  return writer;
}

// Expects the extension with its dot and ignores case, so ".PNG" is a texture. A file without an
// extension passes an empty string and becomes text.
engine::AssetType TypeByExtension(std::string extension) {
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char above 127 may have.
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") return engine::AssetType::Texture;
  if (extension == ".json") return engine::AssetType::Data;
  if (extension == ".tpl") return engine::AssetType::Template;
  if (extension == ".atlas") return engine::AssetType::Atlas;
  return engine::AssetType::Text;
}

engine::BundleWriter ByConvention(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    // generic_string() puts forward slashes into the names on every platform.
    if (item.is_regular_file()) files.push_back(item.path().lexically_relative(folder).generic_string());
  }
  // Directory iteration has no fixed order; sorting gives the same folder the same asset order
  // each time.
  std::sort(files.begin(), files.end());
  engine::BundleWriter writer(folder.filename().string());
  for (const auto& file : files) {
    std::filesystem::path relative(file);
    // "ui/icons/ok.png" becomes the asset "ui/icons/ok". Only the last extension goes, so
    // "a.b.txt" becomes "a.b".
    const auto name = (relative.parent_path() / relative.stem()).generic_string();
    writer.Add(name, TypeByExtension(relative.extension().string()), file, ReadFile(folder / relative));
  }
  return writer;
}

}  // namespace

// For "scripts/Main.lua" the bundle and its asset are both named "Main" and the payload
// "Main.lua"; the folder part of the path is dropped.
engine::BundleWriter PackFile(const std::filesystem::path& file) {
  if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("'" + file.string() + "' is not a file");
  engine::BundleWriter writer(file.stem().string());
  const auto name = file.filename().string();
  writer.Add(file.stem().string(), TypeByExtension(file.extension().string()), name, ReadFile(file));
  return writer;
}

engine::BundleWriter PackFolder(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) throw std::runtime_error("'" + folder.string() + "' is not a folder");
  // The mere presence of this file decides the mode: a broken description throws and does not fall
  // back to the convention.
  const auto description = folder / "bundle.json";
  if (std::filesystem::exists(description)) return FromDescription(folder, description);
  return ByConvention(folder);
}

}  // namespace hxbundle
