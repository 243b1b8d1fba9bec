/*
 * Switches a button between two looks, with both entry points sharing one routine so that
 * interactivity and colours change together. The method table lets callers reach them by name.
 */
#include "meta/ButtonStatus.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace kv {

void ButtonStatus::Enable() { Apply(true, enableColorBackground, enableColorText); }

void ButtonStatus::Disable() { Apply(false, disableColorBackground, disableColorText); }

// Each part is optional and skipped when absent. The icon has no colour of its own and takes the
// label's.
void ButtonStatus::Apply(bool enabled, const Color& background, const Color& text) {
    if (auto* button = GetComponent<Button>()) button->interactable = enabled;
    if (Image* image = myBackground.get()) image->color = background;
    if (Text* label = myText.get()) label->color = text;
    if (Image* icon = myIcon.get()) icon->color = text;
}

const MethodTable* ButtonStatus::Methods() const {
    static const MethodTable t =
        MethodTable::Of<ButtonStatus>().Add("Enable", &ButtonStatus::Enable).Add("Disable", &ButtonStatus::Disable);
    return &t;
}

}  // namespace kv
