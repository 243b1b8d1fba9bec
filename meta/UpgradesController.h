#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class Image;
class Text;

// One upgrade row of the shop: the price of the next level and the bar of levels owned.
class UpgradesController final : public Component {
    KV_COMPONENT(UpgradesController)
public:
    int codeItem = 0;
    Ref<Image> progressBox;
    Ref<Text> textCost;
    Ref<Text> textNote;
    float maxCost = 256000.0f;

    void Start() override;
    void LoadDataNow();

    // The level field of an upgrade code (0 jetpack ... 5 hoverboard), null for an unknown code.
    static int* Level(int codeItem);
    static void SaveLevel(int codeItem);
    // 250 x 2^(level + 1), no more than maxCost.
    static int Price(int level, float maxCost);

    const MethodTable* Methods() const override;
};

}  // namespace kv
