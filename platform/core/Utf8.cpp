/*
 * Characters are found by their lead bytes: Count and Offset skip continuation bytes, while Decode
 * takes the sequence length from the lead byte and gathers the payload bits.
 */
#include "platform/core/Utf8.h"

namespace kv {
namespace {
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

int Utf8::Count(std::string_view text) {
    int n = 0;
    for (char c : text) n += IsContinuation(c) ? 0 : 1;
    return n;
}

size_t Utf8::Offset(std::string_view text, int n) {
    // For "é!" (C3 A9 21) and n = 1, A9 is skipped and the result is 2.
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsContinuation(text[i])) continue;
        if (n-- == 0) return i;
    }
    return text.size();
}

std::vector<char32_t> Utf8::Decode(std::string_view text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto b = static_cast<unsigned char>(text[i]);
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        // The mask keeps the lead byte's payload: C3 gives 3, and joining A9 makes 0xE9.
        char32_t c = len == 1 ? b : b & (0x7F >> len);
        for (int k = 1; k < len && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(c);
        i += static_cast<size_t>(len);
    }
    return out;
}

}  // namespace kv
