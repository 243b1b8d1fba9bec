#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class AudioClip;

// Every sound of the game, synthesised here rather than loaded. The game state's clips are named
// after its fields without the "audio" prefix ("Backgrond", "SwipeUp", "PoNear"); the others
// after what they are ("EatCoin", "Horn", "Win"). "Backgrond" and "RoadBonus" are stereo loops
// that repeat without a seam; the rest are mono effects.
class SoundBank {
public:
    static const std::vector<std::string>& Names();
    // The named clip, made on first use and shared after; null for a name the bank lacks.
    static std::shared_ptr<AudioClip> Get(std::string_view name);
    // Makes every clip now, at start-up, so that no sound waits to be made in a run.
    static void MakeAll();
    // Starts making every clip on worker threads while the game opens its window and menu; the
    // first Get waits for them. The clips are the same as made on the game thread.
    static void MakeAllInBackground();
    // The named clip made afresh on the calling thread, outside the bank; null for a name it lacks.
    static std::shared_ptr<AudioClip> MakeNew(std::string_view name);
};

}  // namespace kv
