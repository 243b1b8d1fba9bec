#pragma once
#include "platform/core/Component.h"

namespace kv {

class Image;
class Text;

// The enabled and disabled look of a button: interactivity plus the colours of its background and,
// where present, its label and icon. Called by name ("Enable", "Disable") by pages that do not
// link against it.
class ButtonStatus final : public Component {
    KV_COMPONENT(ButtonStatus)
public:
    Ref<Image> myBackground;
    Ref<Text> myText;
    Ref<Image> myIcon;
    Color enableColorBackground{1.0f};
    Color disableColorBackground{0.5f, 0.5f, 0.5f, 1.0f};
    Color enableColorText{1.0f};
    Color disableColorText{0.7f, 0.7f, 0.7f, 1.0f};

    void Enable();
    void Disable();

    const MethodTable* Methods() const override;

private:
    void Apply(bool enabled, const Color& background, const Color& text);
};

}  // namespace kv
