/*
 * Splits mission and challenge records at ";" and accepts one only when its field count, its
 * characters and the numbers in its typed fields pass. Both checks rest on the same helpers, so a
 * record that passes can be stored and parsed without testing those fields again. The mission
 * check also needs Modules::listMissions filled, since the token kind is compared with its size.
 */
#include "state/OfferRecords.h"

#include "platform/core/Utf8.h"
#include "state/Modules.h"
#include "state/ScramblerSettings.h"

namespace kv {
namespace {

// Nine digits reach at most 999999999, which fits a 32-bit int, so the sum in Number cannot
// overflow.
constexpr size_t kMaxDigits = 9;

bool InRange(const std::string& text, int lowest, int highest) {
    const std::optional<int> n = OfferRecords::Number(text);
    return n && *n >= lowest && *n <= highest;
}

// The saved copy of a record keeps only the scrambler's characters, so a record with any other
// would read back as nothing after a restart: an active mission lost, a completed one offered
// and paid again the same day.
bool Storable(const std::string& record) {
    for (char c : record)
        if (kScramblerAlphabet.find(c) == std::string_view::npos) return false;
    return true;
}

}  // namespace

std::optional<int> OfferRecords::Number(const std::string& text) {
    if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::vector<std::string> OfferRecords::Fields(const std::string& record) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t end = record.find(';', start);
        // For the last field end is npos, and substr cuts the huge length to what is left; an
        // empty record gives one empty field.
        fields.push_back(record.substr(start, end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

std::vector<std::string> OfferRecords::Characters(const std::string& word) {
    std::vector<std::string> characters;
    const int count = Utf8::Count(word);
    for (int i = 0; i < count; ++i) {
        const size_t from = Utf8::Offset(word, i);
        characters.push_back(word.substr(from, Utf8::Offset(word, i + 1) - from));
    }
    return characters;
}

bool OfferRecords::IsMission(const std::string& record) {
    const std::vector<std::string> f = Fields(record);
    if (f.size() != 6 || !Storable(record)) return false;
    // With no missions loaded this is 0, and every mission record is refused.
    const int kinds = static_cast<int>(Modules::listMissions.size());
    return kinds > 0 && InRange(f[2], 0, kinds - 1) && InRange(f[3], 1, 999999999) &&
           InRange(f[4], 0, kRewardKinds - 1) && InRange(f[5], 1, 999999999);
}

bool OfferRecords::IsChallenge(const std::string& record) {
    const std::vector<std::string> f = Fields(record);
    if (f.size() != 5 || !Storable(record) || f[2].empty() || !InRange(f[3], 0, kRewardKinds - 1)) return false;
    // "3,8" passes, "3,3" fails as an empty range, and "3,8,9" fails because Number refuses "8,9".
    const size_t comma = f[4].find(',');
    if (comma == std::string::npos) return false;
    const std::optional<int> lowest = Number(f[4].substr(0, comma));
    const std::optional<int> bound = Number(f[4].substr(comma + 1));
    return lowest && bound && *lowest >= 1 && *lowest < *bound;
}

}  // namespace kv
