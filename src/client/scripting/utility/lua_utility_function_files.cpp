// The file helpers: reads by name through the fetcher, whole-file writes confined to the data folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "client/core/common_variable.h"
#include "client/core/config/base_config.h"
#include "client/core/crypto/file_io.h"
#include "client/core/crypto/utf_text.h"
#include "client/core/files/safe_path.h"
#include "client/core/log/log_manager.h"
#include "client/core/scheduler/commons_task_hosts.h"
#include "client/core/text/utf16_text.h"
#include "client/resources/fetch/coroutine_param_bytes.h"
#include "client/resources/fetch/fetch_helper_func.h"
#include "client/scripting/records/data_for_kesp.h"
#include "client/scripting/utility/lua_utility_function.h"
#include "engine/text/utf8.h"
#include "luabind/stack.h"

namespace {

namespace fs = std::filesystem;
using TemplatePlugins::Log::LogManager;
using TemplatePlugins::Utility::Crypto::UtfText;

// The span borrows the vector's storage, so the vector has to outlive it and must not be resized
// meanwhile.
std::span<const uint8_t> View(const std::vector<uint8_t>& bytes) { return {bytes.data(), bytes.size()}; }

// The size test runs first because std::equal reads as many bytes as the mark has; a one-byte file
// therefore matches no two-byte mark instead of being read past its end.
bool StartsWith(std::span<const uint8_t> bytes, std::initializer_list<uint8_t> mark) {
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

// UTF-16 units from bytes in either order; an odd last byte is dropped, as a decoder reading pairs does.
std::string FromUtf16(std::span<const uint8_t> bytes, bool bigEndian) {
  std::u16string units;
  units.reserve(bytes.size() / 2);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const uint16_t a = bytes[i], b = bytes[i + 1];
    // For the bytes 7C 9C in little-endian order a is 0x7C and b is 0x9C, which gives the unit
    // 0x9C7C; big-endian input holds the same unit as 9C 7C.
    units.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  // Conversion waits until all units are gathered, so both halves of a surrogate pair reach it
  // together.
  return hx::Utf16Text::ToUtf8(units);
}

std::string FromUtf32(std::span<const uint8_t> bytes, bool bigEndian) {
  std::string text;
  // One to three bytes left over at the end do not make a code point and are dropped.
  for (size_t i = 0; i + 3 < bytes.size(); i += 4) {
    char32_t cp = 0;
    // The first byte is shifted by 24 bits in big-endian order and by 0 in little-endian order, so
    // 61 00 00 00 read as little-endian gives 0x61.
    for (size_t k = 0; k < 4; ++k) cp |= static_cast<char32_t>(bytes[i + k]) << (8 * (bigEndian ? 3 - k : k));
    // Surrogates and values from 0x110000 up are not characters in UTF-8; each becomes one
    // replacement character and the text after it is still decoded.
    const bool scalar = cp < 0x110000 && (cp < 0xD800 || cp > 0xDFFF);
    engine::utf8::Append(text, scalar ? cp : engine::utf8::kReplacement);
  }
  return text;
}

// A text file's bytes as text: the byte-order mark names the encoding, UTF-8 without one.
std::string DecodeText(std::span<const uint8_t> bytes) {
  // The four-byte marks must be tried before the two-byte ones: FF FE 00 00 also starts with FF FE
  // and would otherwise be taken for UTF-16 text that begins with a zero unit.
  if (StartsWith(bytes, {0xFF, 0xFE, 0x00, 0x00})) return FromUtf32(bytes.subspan(4), false);
  if (StartsWith(bytes, {0x00, 0x00, 0xFE, 0xFF})) return FromUtf32(bytes.subspan(4), true);
  if (StartsWith(bytes, {0xFF, 0xFE})) return FromUtf16(bytes.subspan(2), false);
  if (StartsWith(bytes, {0xFE, 0xFF})) return FromUtf16(bytes.subspan(2), true);
  // Only the mark is cut off here; marked and unmarked UTF-8 then share the same lossy decoding,
  // in which bad bytes do not raise an error.
  if (StartsWith(bytes, {0xEF, 0xBB, 0xBF})) bytes = bytes.subspan(3);
  return UtfText::FromUtf8Lossy(bytes);
}

// The editor's read: "Assets/" + res under the working folder, at once.
void ReadEditorText(const std::string& res, const luabind::LuaFunction& action) {
  const hx::SafePathResult file = hx::SafeJoin(fs::current_path() / "Assets", res);
  // A refused path is logged and the function is never called, whereas a file that cannot be
  // opened raises an error for the script.
  if (!file) {
    LogManager::GetInstance().error("LoadFileString refused {0}: {1}", res, file.error);
    return;
  }
  std::ifstream in(*file.path, std::ios::binary);
  if (!in) throw std::runtime_error("Could not find file '" + file.path->string() + "'.");
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("Could not read file '" + file.path->string() + "'.");
  // The function is checked only after the read, so a missing file is reported first even when the
  // function is missing too.
  if (!action) throw std::invalid_argument("LoadFileString: no function to take the text");
  action.Call(DecodeText(View(bytes)));
}

// The file at a script's path when it lies in the data folder, its folder made first; none (logged) when
// the path leads elsewhere.
std::optional<fs::path> WritableFile(std::string_view helper, const std::string& path) {
  // Confinement comes before any folder is made, so a refused path leaves nothing behind on disk.
  hx::SafePathResult target = hx::ConfineToRoot(CommonVariable::PersistentDataPath(), path);
  if (!target) {
    LogManager::GetInstance().error("{0} refused {1}: {2}", helper, path, target.error);
    return std::nullopt;
  }
  try {
    CommonVariable::CreateDirectory(target.path->parent_path().string());
  } catch (const std::exception&) {
    // Given up after its retries; the write below reports what is wrong.
  }
  return std::move(target.path);
}

// Commit is reached only after every byte has been written; an exception from Write skips it.
void WriteWholeFile(const fs::path& file, std::span<const uint8_t> bytes) {
  TemplatePlugins::Utility::Crypto::AtomicOutputFile out(file);
  out.Write(bytes);
  out.Commit();
}

}  // namespace

// The read runs as a coroutine, so the reader is moved into the callback to outlive this call. An
// empty reader does not stop the fetch; its result is just dropped.
void LuaUtilityFunction::LoadFileBytes(const std::string& res, BytesReader action) {
  CommonsTaskHosts::StartCoroutine(ReadFile(res, [action = std::move(action)](const Bytes& bytes) {
    if (!action) return;
    auto buffer = std::make_shared<LuaByteDataBuffer>();
    buffer->buffer = bytes;
    action(buffer);
  }));
}

void LuaUtilityFunction::LoadFileString(const std::string& res, luabind::LuaFunction action) {
  // With dynamicLoad off, the function has run and errors have been thrown by the time this
  // returns; otherwise the text arrives later through the coroutine.
  if (!BaseConfig::dynamicLoad) {
    ReadEditorText(res, action);
    return;
  }
  CommonsTaskHosts::StartCoroutine(ReadFile(res, [action = std::move(action)](const Bytes& bytes) {
    // Fetched text is decoded as UTF-8 alone; only the editor's read picks an encoding by the
    // byte-order mark.
    if (action) action.Call(UtfText::FromUtf8Lossy(View(*bytes)));
  }));
}

// Both parameters are taken by value because the coroutine frame must own them across the
// co_await; references to the caller's arguments could dangle by then.
engine::Task LuaUtilityFunction::ReadFile(std::string res, std::function<void(const Bytes&)> deliver) {
  auto record = std::make_shared<CoroutineParamBytes>();
  co_await TemplatePlugins::Utility::FetchHelperFunc::GetFile(res, record);
  // A missing buffer means nothing was read, and deliver is not called. An empty file still has a
  // buffer, so it is delivered with zero bytes.
  if (record->buffer) deliver(record->buffer);
}

void LuaUtilityFunction::WriteAllBytes(const Bytes& bytes, const std::string& path) {
  // Null bytes are an error raised before the path is looked at, while an empty buffer is valid
  // and writes an empty file.
  if (!bytes) throw std::invalid_argument("WriteAllBytes: no bytes to write");
  if (auto file = WritableFile("WriteAllBytes", path)) WriteWholeFile(*file, View(*bytes));
}

void LuaUtilityFunction::WriteAllText(const std::optional<std::string>& text, const std::string& path) {
  // Absent text counts as empty, so the file is still created or replaced, with zero length. The
  // view borrows from text, which outlives the write.
  const std::string_view content = text ? std::string_view(*text) : std::string_view();
  if (auto file = WritableFile("WriteAllText", path)) {
    WriteWholeFile(*file, std::span(reinterpret_cast<const uint8_t*>(content.data()), content.size()));
  }
}
