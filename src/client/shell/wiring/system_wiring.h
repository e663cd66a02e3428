#pragma once
// Connects the pieces whose floors cannot include each other: the script-visible registry into the script
// host, the bundle fetcher's slow-download reports and the script host's clearing into the loading notices
// for the scripts, the floating notices into the floating-message manager, the game's shader table into the
// toolkit's materials; and registers the system's component types. Called once before the system starts
// (and by the process reset, so every test runs the wired system).

namespace hx {

void WireSystem();

}  // namespace hx
