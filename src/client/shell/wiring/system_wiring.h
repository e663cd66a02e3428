#pragma once
// Connects the pieces whose floors cannot include each other: the script-visible registry into the script
// host, and the bundle fetcher's slow-download reports into the loading notices for the scripts. Called once
// before the system starts (and by the process reset, so every test runs the wired system).

namespace hx {

void WireSystem();

}  // namespace hx
