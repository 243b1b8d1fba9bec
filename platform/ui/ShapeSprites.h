#pragma once
#include <memory>

namespace kv {

class Sprite;

// White pictures drawn in code and tinted by their Image's colour: rounded panels that 9-slice,
// discs, and the icons of the game's buttons. Each is drawn once and shared.
class ShapeSprites {
public:
    enum class Icon { Play, Pause, Close, Check, Back, Next, Plus };

    // A rounded rectangle with corners of `radius` canvas units.
    static std::shared_ptr<Sprite> RoundedPanel(int radius);
    static std::shared_ptr<Sprite> Disc();
    static std::shared_ptr<Sprite> IconSprite(Icon icon);
};

}  // namespace kv
