#pragma once
// Number parsing and reporting shared by the settings and ranking readers.

#include <optional>
#include <string>

namespace orv {

// A decimal integer with an optional sign and nothing else; nullopt for any other text.
std::optional<long> ParseDecimal(const std::string& text);
// One line on stderr for a value that is treated as missing.
void ReportBadNumber(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value);

}  // namespace orv
