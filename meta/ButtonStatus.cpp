#include "meta/ButtonStatus.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kv {

void ButtonStatus::Enable() { Paint(true, enableColorBackground, enableColorText); }

void ButtonStatus::Disable() { Paint(false, disableColorBackground, disableColorText); }

void ButtonStatus::Paint(bool interactable, const Color& background, const Color& text) {
    if (auto* button = GetComponent<Button>()) button->interactable = interactable;
    if (myBackground) myBackground->color = background;
    if (myText) myText->color = text;
    if (myIcon) myIcon->color = text;
}

const MethodTable* ButtonStatus::Methods() const {
    static const MethodTable t =
        MethodTable::Of<ButtonStatus>().Add("Enable", &ButtonStatus::Enable).Add("Disable", &ButtonStatus::Disable);
    return &t;
}

}  // namespace kv
