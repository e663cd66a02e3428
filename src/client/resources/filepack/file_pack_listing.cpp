/*
 * Turns the text listing of a pack part into ordered keys and lengths, and writes lines of the
 * same form. Parse cuts the text into lines and passes each value through ParseLength, with a map
 * from key to index so that entries keep the order of the file data behind the listing. A
 * malformed line is skipped, but a bad length throws and ends the whole parse.
 */
#include "client/resources/filepack/file_pack_listing.h"

#include <string_view>
#include <unordered_map>

#include "client/resources/filepack/file_pack_error.h"

namespace {

std::string_view Trim(std::string_view s) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The bound is tested after each digit, so v cannot overflow 64 bits. The loop lets 2147483648
// through because -2147483648 is valid; without the minus it is refused after the sign is applied.
// Negative lengths are returned as they are.
int32_t ParseLength(const std::string& value, std::string_view key) {
  std::string_view s = Trim(value);
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) throw FilePackError("the length of \"" + std::string(key) + "\" is not a number");
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') throw FilePackError("the length of \"" + std::string(key) + "\" is not a number");
    v = v * 10 + (c - '0');
    if (v > int64_t{INT32_MAX} + 1) throw FilePackError("the length of \"" + std::string(key) + "\" is too large");
  }
  v = negative ? -v : v;
  if (v > INT32_MAX) throw FilePackError("the length of \"" + std::string(key) + "\" is too large");
  return static_cast<int32_t>(v);
}

}  // namespace

std::vector<FilePackEntry> FilePackListing::Parse(std::span<const uint8_t> listing) {
  std::vector<FilePackEntry> entries;
  std::unordered_map<std::string, size_t> position;
  const std::string_view text(reinterpret_cast<const char*>(listing.data()), listing.size());
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 32) ++i;
    size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(i, end - i);
    i = end;
    if (line.empty() || line.starts_with("//")) continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || eq == 0 || eq + 1 == line.size()) continue;
    std::string key(Trim(line.substr(0, eq)));
    std::string value(Trim(line.substr(eq + 1)));
    // Runs before ParseLength, which trims again: a value of 5 followed by a backslash and an n
    // becomes "5" plus a line feed and still reads as 5.
    for (size_t at; (at = value.find("\\n")) != std::string::npos;) value.replace(at, 2, "\n");
    const int32_t length = ParseLength(value, key);
    // entries.size() is the index a new key is about to get, so the map and the vector agree only
    // if the push follows at once. The map holds its own copy of the key, which leaves this one
    // free to be moved.
    auto [it, inserted] = position.try_emplace(key, entries.size());
    if (inserted) {
      entries.push_back({std::move(key), length});
    } else {
      entries[it->second].length = length;
    }
  }
  return entries;
}

void FilePackListing::AppendLine(std::string& listing, const std::string& key, int64_t length) {
  listing += key;
  listing += '=';
  listing += std::to_string(length);
  listing += '\n';
}
