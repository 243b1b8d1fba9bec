#pragma once
#include <memory>
#include <string_view>

namespace kv {

class Sprite;

// The game's icons, drawn in code as smooth white-on-transparent shapes (tinted by their Image):
// "coin", "key", "board", "play", "pause", "gear", "trophy", "cart", "hero", "globe", "target",
// "flag", "rocket", "x2", "record", "stop", "avatar", "close", "gift", "magnet", "sneaker", "bike", "burst",
// "glow", and "round", a 9-sliced rounded panel.
class IconPainter {
public:
    // Made on first use and shared; null for an unknown name.
    static std::shared_ptr<Sprite> Get(std::string_view name);
};

}  // namespace kv
