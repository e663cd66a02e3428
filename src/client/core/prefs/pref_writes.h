#pragma once
// The preference store of the current world, with writes saved at once and a failed save logged
// (the value stays in memory for this run).

#include <cstdint>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace hx::prefs {

engine::PreferenceStore& Store();
void SaveInt(std::string_view key, int32_t value);
void SaveFloat(std::string_view key, float value);
void SaveString(std::string_view key, std::string_view value);

}  // namespace hx::prefs
