/*
 * Shows one upgrade's next price and progress bar, and ties each item code to its level field and
 * save routine in Modules. Start hides the note and calls LoadDataNow, which finds the level
 * through Level and prices it with Price. Level and SaveLevel switch over the same codes, so a new
 * upgrade needs a case in both.
 */
#include "meta/UpgradesController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"

namespace kv {

// The pointer leads to the shared field itself, so a write through it changes the level
// everywhere; SaveLevel is a separate step.
int* UpgradesController::Level(int codeItem) {
    switch (codeItem) {
        case 0: return &Modules::levelUpgradeRocket;
        case 1: return &Modules::levelUpgradePower;
        case 2: return &Modules::levelUpgradeMagnet;
        case 3: return &Modules::levelUpgradeXPoint;
        case 4: return &Modules::levelUpgradeCable;
        case 5: return &Modules::levelUpgradeSkis;
        default: return nullptr;
    }
}

void UpgradesController::SaveLevel(int codeItem) {
    switch (codeItem) {
        case 0: Modules::SaveLevelRocket(); break;
        case 1: Modules::SaveLevelPower(); break;
        case 2: Modules::SaveLevelMagnet(); break;
        case 3: Modules::SaveLevelXPoint(); break;
        case 4: Modules::SaveLevelCable(); break;
        case 5: Modules::SaveLevelSkis(); break;
        default: break;
    }
}

// Level 0 costs 250 x 2 = 500 and level 3 costs 4000. With a cap of 256000 the price stops growing
// at level 9, where 250 x 1024 meets it.
int UpgradesController::Price(int level, float maxCost) {
    // Past about level 20 the doubling leaves float range long after it passed any cap.
    const double price = 250.0 * std::pow(2.0, static_cast<double>(std::min(level, 60) + 1));
    return Mathf::RoundToInt(static_cast<float>(std::min(price, static_cast<double>(maxCost))));
}

void UpgradesController::Start() {
    if (textNote) textNote->gameObject()->SetActive(false);
    LoadDataNow();
}

void UpgradesController::LoadDataNow() {
    const int* level = Level(codeItem);
    if (!level) return;
    if (textCost) textCost->text = std::to_string(Price(*level, maxCost));
    // The check on maxLevelItem prevents a division by zero.
    if (progressBox && Modules::maxLevelItem > 0)
        progressBox->fillAmount = std::clamp(static_cast<float>(*level) / static_cast<float>(Modules::maxLevelItem), 0.0f, 1.0f);
}

const MethodTable* UpgradesController::Methods() const {
    static const MethodTable t = MethodTable::Of<UpgradesController>().Add("LoadDataNow", &UpgradesController::LoadDataNow);
    return &t;
}

}  // namespace kv
