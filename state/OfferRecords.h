#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kv {

// The mission and challenge records as the service sends them and the store keeps them, checked
// before any of their numbers is used: a record that fails is treated as no record at all. Every
// character must be one the scrambled store keeps (letters, digits and ; , . - _).
class OfferRecords {
public:
    // Six ";" fields: two free ones, the token kind (an index of Modules::listMissions), the
    // count (at least 1), the reward kind (0 to 4) and the reward amount (at least 1).
    static bool IsMission(const std::string& record);
    // Five ";" fields: two free ones, the word (not empty), the reward kind (0 to 4) and the range
    // "lowest,bound" with 1 <= lowest < bound.
    static bool IsChallenge(const std::string& record);

    // The ";" fields; empty ones stay, so "a;;b" has three.
    static std::vector<std::string> Fields(const std::string& record);
    // The characters of a word, one string each (a character may take several bytes).
    static std::vector<std::string> Characters(const std::string& word);
    // A whole number written with digits only, at most nine of them; nothing otherwise.
    static std::optional<int> Number(const std::string& text);

    static constexpr int kRewardKinds = 5;
};

}  // namespace kv
