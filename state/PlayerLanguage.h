#pragma once

namespace kv {

// The player's language as the saved progress will choose it (the device language while the game
// still follows it, else the saved choice), read before that progress is loaded, for the screens
// shown ahead of it. Reads only: the choice is saved by the progress load.
class PlayerLanguage {
public:
    // Index into the text tables; 0 when the tables are not loaded.
    static int Detect();
};

}  // namespace kv
