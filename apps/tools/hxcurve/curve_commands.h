#pragma once
// The path-curve tool's commands, run on a "CurveEditor" with the tool's component in a world of their own,
// as a designer runs them in the editor. A curve description is the component's fields as JSON:
//   {"m_Curve1": [{"time": 0, "value": 0.5}, ...], "m_Reverse1": false,
//    "m_SelectSecond": true, "m_Curve2": [...], "m_Reverse2": false}
// (keys without tangents get smooth ones). Each command throws std::runtime_error when it fails.

#include <cstdint>
#include <string>
#include <vector>

namespace hxcurve {

// The points of the description's (or path file's) first curve, and of its second when it has one.
std::string Sample(const std::string& curveFile);
// Samples the description into the path file `out` (named by its id).
void Save(const std::string& curveFile, const std::string& out);
// A path file's curves and switches as a description.
std::string Load(const std::string& pathFile);
// Every path file below `folder` into the aggregate file and/or the Lua module (an empty path: not written).
void Gather(const std::string& folder, const std::string& aggregate, const std::string& luaModule);
// The description (or path file) with its first or second curve mirrored, as a description.
std::string Flip(const std::string& curveFile, bool flipX, bool flipY, bool second);
// The fixed path `id` (10050 to 10057) into `out`.
void Fixed(int32_t id, const std::string& out);
// A PNG of the path files; returns the legend (each file's colours).
std::string Plot(const std::vector<std::string>& pathFiles, const std::string& png, int32_t width, int32_t height);

}  // namespace hxcurve
