#pragma once
// The simulation state as JSON, one key per variable name, for tests and bug reports.

#include <string>

namespace orv {

struct SimState;
std::string DumpStateJson(const SimState& state);

}  // namespace orv
