#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// UTF-8 as the game's texts hold it: counting and cutting by characters, not bytes.
struct Utf8 {
    // Characters (code points) in the text.
    static int Count(std::string_view text);
    // The byte offset of the n-th character; the end when the text has fewer.
    static size_t Offset(std::string_view text, int n);
    // The code points; a malformed sequence yields what its bits spell, never reads past the end.
    static std::vector<char32_t> Decode(std::string_view text);
};

}  // namespace kv
