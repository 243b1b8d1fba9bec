/*
 * Writes the win or lose colours into the two materials themselves, so everything drawn with those
 * same material objects changes along with them.
 */
#include "meta/ColorBGWinLose.h"

#include "platform/render/Material.h"

namespace kv {

void ColorBGWinLose::SetColor(bool winStatus) {
    if (matBackground) matBackground->color = winStatus ? winBackground : loseBackground;
    if (matGlow) matGlow->color = winStatus ? winGlow : loseGlow;
}

const MethodTable* ColorBGWinLose::Methods() const {
    static const MethodTable t = MethodTable::Of<ColorBGWinLose>().Add("SetColor", &ColorBGWinLose::SetColor);
    return &t;
}

}  // namespace kv
