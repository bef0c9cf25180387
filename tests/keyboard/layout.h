#pragma once
#include <string>

namespace orvtest {

// setxkbmap on the test's own server ("fr", "us"); false when it failed.
bool SetLayout(const std::string& layout);

}  // namespace orvtest
