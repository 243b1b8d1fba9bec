#pragma once
#include <string_view>

namespace kv {

// The scrambler's alphabet and built-in key. Every twin ever saved depends on both, so they are
// fixed for the life of the stored data: changing either resets every player's progress.
constexpr std::string_view kScramblerAlphabet =
    "qKGDe;8jkLgcrYE9NCyisOPFQB76I4.nzXJ-paum5Zlf021VwAdhM,_Sobvx3WTUtHR";
constexpr std::string_view kScramblerInitialKey = "mqz4te";
// How many leading characters of the device identifier become the key.
constexpr int kScramblerDeviceKeyLength = 5;

namespace detail {
constexpr bool InAlphabet(char c) { return kScramblerAlphabet.find(c) != std::string_view::npos; }
constexpr bool AlphabetIsValid() {
    for (size_t i = 0; i < kScramblerAlphabet.size(); ++i)
        if (kScramblerAlphabet.find(kScramblerAlphabet[i], i + 1) != std::string_view::npos) return false;
    for (char c = 'a'; c <= 'z'; ++c)
        if (!InAlphabet(c) || !InAlphabet(static_cast<char>(c - 'a' + 'A'))) return false;
    for (char c = '0'; c <= '9'; ++c)
        if (!InAlphabet(c)) return false;
    return InAlphabet(';') && InAlphabet('-') && InAlphabet(',');
}
constexpr bool KeyIsValid() {
    for (char c : kScramblerInitialKey)
        if (!InAlphabet(c)) return false;
    return kScramblerInitialKey.size() >= kScramblerDeviceKeyLength;
}
}  // namespace detail

static_assert(kScramblerAlphabet.size() == 67, "the scrambler alphabet has 67 characters");
static_assert(detail::AlphabetIsValid(), "distinct letters, digits, ';', '-' and ','");
static_assert(detail::KeyIsValid(), "the built-in key pads short device identifiers");

}  // namespace kv
