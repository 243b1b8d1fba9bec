/*
 * Picks the follow-up from bonusFirst alone and changes no state itself.
 */
#include "meta/RunEnding.h"

#include "state/Modules.h"

namespace kv {

void RunEnding::Finish() {
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
}

}  // namespace kv
