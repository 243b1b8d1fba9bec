#pragma once
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class Image;
class Text;

// On a button: switches it between usable and greyed out, with the colours of each look.
class ButtonStatus final : public Component {
    KV_COMPONENT(ButtonStatus)
public:
    Ref<Image> myBackground;
    Ref<Text> myText;   // may be null
    Ref<Image> myIcon;  // may be null
    Color enableColorBackground{1.0f}, disableColorBackground{0.5f, 0.5f, 0.5f, 1.0f};
    Color enableColorText{1.0f}, disableColorText{0.7f, 0.7f, 0.7f, 1.0f};

    void Enable();
    void Disable();

    const MethodTable* Methods() const override;

private:
    void Paint(bool interactable, const Color& background, const Color& text);
};

}  // namespace kv
