#pragma once
#include <memory>
#include <string_view>

namespace kv {

class Sprite;

// The dialogs' own icons, white on transparent and tinted by their Image: "star", "home", "note",
// "speaker", "sparkle", "cloud", "swipe", "people", "curve", "shield", "power", "video", "ring",
// "gift"; any other name is one of the game's common icons.
class DialogIcons {
public:
    // Made on first use and shared; null for an unknown name.
    static std::shared_ptr<Sprite> Get(std::string_view name);
};

}  // namespace kv
