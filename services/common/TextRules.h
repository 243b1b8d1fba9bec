// Checks on text fields from outside: lengths, character sets, decimal numbers in range.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace kv::services::TextRules {

bool IsValidUtf8(std::string_view text);
// Code points of valid UTF-8 text.
size_t CodePointCount(std::string_view text);
bool HasControlCharacters(std::string_view text);
// Only ASCII letters, digits and the characters in extra.
bool IsAsciiWordOf(std::string_view text, std::string_view extra);
// Decimal digits only (no sign, no spaces), within [low, high].
std::optional<int64_t> ParseDecimal(std::string_view text, int64_t low, int64_t high);

}  // namespace kv::services::TextRules
