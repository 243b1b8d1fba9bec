#pragma once
#include <span>
#include <string_view>
#include <vector>

#include "content/sounds/Signal.h"

namespace kv {

// How one clip of the bank is made.
struct SoundRecipe {
    std::string_view name;
    std::vector<Signal> (*make)();  // one signal per channel
    float level;                    // peak it is brought to, 0..1
    bool loops;                     // seamless: its edges are not faded
};

// Every sound of the game, the 24 clips of the game state first.
std::span<const SoundRecipe> SoundRecipes();

}  // namespace kv
