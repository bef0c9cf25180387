#pragma once
// Number parsing and problem messages shared by the settings and ranking readers.

#include <optional>
#include <string>

namespace orv {

// A decimal integer with an optional sign and nothing else; nullopt for any other text.
std::optional<long> ParseDecimal(const std::string& text);
// The line that names a value treated as missing.
std::string BadValueMessage(const std::string& section, const std::string& key,
                            const std::string& value, const std::string& why);

}  // namespace orv
