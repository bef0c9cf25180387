#include "platform/warning.h"

#include <cstdio>

namespace plat {

void PrintWarning(const std::string& message) {
    std::fprintf(stderr, "orvalis: %s\n", message.c_str());
}

}  // namespace plat
