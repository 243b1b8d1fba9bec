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
// Characters that change how text around them is shown without being seen themselves: C1 controls,
// bidirectional marks, embeddings, overrides and isolates, and the line and paragraph separators.
// Valid UTF-8 expected.
bool HasInvisibleFormatting(std::string_view text);
// An https address whose host is a public name or address: no credentials, no IP literal of a
// loopback, private, link-local or reserved range, no local-only name ("localhost", ".local", ...).
bool IsPublicHttpsAddress(std::string_view address);
// Only ASCII letters, digits and the characters in extra.
bool IsAsciiWordOf(std::string_view text, std::string_view extra);
// Decimal digits only (no sign, no spaces), within [low, high].
std::optional<int64_t> ParseDecimal(std::string_view text, int64_t low, int64_t high);

}  // namespace kv::services::TextRules
