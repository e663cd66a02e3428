#pragma once
// Packs a folder into a bundle.
//
// With a "bundle.json" in the folder, it lists the assets in order:
//   {"name": "ui/login",
//    "assets": [{"name": "LoginView", "type": "template", "file": "LoginView.json", "metadata": {...}}, ...]}
// "file" is a path relative to the folder and becomes the payload's name in the archive; it may be left out
// for assets that live in their metadata (shader, material, data).
//
// Without one, the convention: the bundle is named after the folder; every file below it, in byte order of
// its relative path, becomes an asset named by that path without its extension, typed by the extension:
// .png .jpg .jpeg texture; .json data; .tpl template (JSON); .atlas atlas (JSON); anything else text.
//
// A single file packs the same way as a folder holding only it: one asset named by its stem (a script
// "Main.lua" becomes the text asset "Main", the one-script bundles of the script loader).

#include <filesystem>

#include "engine/bundles/bundle_writer.h"

namespace hxbundle {

// Throws std::runtime_error with the reason.
engine::BundleWriter PackFolder(const std::filesystem::path& folder);
engine::BundleWriter PackFile(const std::filesystem::path& file);

}  // namespace hxbundle
