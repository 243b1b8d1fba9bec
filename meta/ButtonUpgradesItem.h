#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace kv {

class GameObject;
class Text;

// The buy button of one power-up upgrade: the next level for the price its row's label shows.
class ButtonUpgradesItem final : public Component {
    KV_COMPONENT(ButtonUpgradesItem)
public:
    int codeItem = 0;
    Ref<GameObject> progressBox;
    Ref<Text> textCost;
    Ref<Text> textNote;
    Ref<Text> textCoin;
    Color colorError = Rgba(255, 96, 96);
    Color originColorNote{1.0f};

    void Awake() override;
    void ButtonClick();
    void ShowError(const std::string& errorData);
    void ReturnValueTotal();

    const MethodTable* Methods() const override;
};

}  // namespace kv
