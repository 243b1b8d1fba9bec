/*
 * Maps an item code to its live counter and its cap in Modules, and builds the shop line from that
 * counter. A null counter marks an item that isn't stocked, and CountLine then picks the other
 * caption.
 */
#include "meta/BuyItemController.h"

#include "meta/DialogText.h"
#include "platform/core/GameObject.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

// The pointer leads to the Modules counter itself, so a write through it changes the player's
// count.
int* BuyItemController::Count(int codeItem) {
    switch (codeItem) {
        case kHoverboard: return &Modules::totalSkis;
        case kHeadStart: return &Modules::totalHeadStart;
        case kScoreBooster: return &Modules::totalScoreBooster;
        default: return nullptr;
    }
}

int BuyItemController::Cap(int codeItem) {
    switch (codeItem) {
        case kHoverboard: return Modules::maxHoverboard;
        case kHeadStart: return Modules::maxHeadstart;
        case kScoreBooster: return Modules::maxScorebooster;
        default: return 0;
    }
}

std::string BuyItemController::CountLine(int codeItem) {
    // Code 2 with 7 boards owned gives the localized shopTotal caption, a space and "7"; code 3
    // gives shopUseRight.
    if (const int* count = Count(codeItem))
        return DialogText::Localized(AllLanguages::shopTotal) + " " + std::to_string(*count);
    return DialogText::Localized(AllLanguages::shopUseRight);
}

void BuyItemController::LoadDataNow() { DialogText::SetValue(textTotal, CountLine(codeItem), DialogText::FontSet::B); }

const MethodTable* BuyItemController::Methods() const {
    static const MethodTable t = MethodTable::Of<BuyItemController>().Add("LoadDataNow", &BuyItemController::LoadDataNow);
    return &t;
}

}  // namespace kv
