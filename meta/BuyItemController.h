#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class Text;

// The count line of a single-use item in the shop: how many the player owns, or for the mystery
// box that it opens at once.
class BuyItemController final : public Component {
    KV_COMPONENT(BuyItemController)
public:
    static constexpr int kHoverboard = 2;
    static constexpr int kMysteryBox = 3;
    static constexpr int kHeadStart = 4;
    static constexpr int kScoreBooster = 5;

    int codeItem = kHoverboard;
    Ref<Text> textTotal;

    void LoadDataNow();

    // The line in the current language for an item code.
    static std::string CountLine(int codeItem);
    // The saved count of a single-use item, null for the mystery box or an unknown code.
    static int* Count(int codeItem);
    static int Cap(int codeItem);

    const MethodTable* Methods() const override;
};

}  // namespace kv
