#pragma once
// The program's one voice on stderr.

#include <string>

namespace plat {

// Writes "orvalis: message" as one line on stderr.
void PrintWarning(const std::string& message);

}  // namespace plat
