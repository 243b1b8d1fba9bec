#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/core/Math.h"

namespace kv {

class Font;
class Sprite;

// What one promotion panel shows: the game's own texts in the player's language, its font and
// picture. The game supplies them; the network lays them out with the countdown.
struct Promotion {
    std::string title, body, note;
    std::shared_ptr<Font> font;  // null draws with the default font
    std::shared_ptr<Sprite> picture;
    Color background{0.18f, 0.52f, 0.87f, 1.0f};
};

// The promotion for a showing: `index` is in [0, count) of the source, `format` says whether a
// reward waits at the end.
using PromotionSource = std::function<Promotion(int index, AdFormat format)>;

}  // namespace kv
