#pragma once
#include "platform/core/Component.h"

namespace kv {

class RectTransform;
class Text;

// A label on a background that grows with the number of characters shown; the text keeps the
// margin it was authored with, and heights stay.
class AutoScaleUILabel final : public Component {
    KV_COMPONENT(AutoScaleUILabel)
public:
    float widthStart = 0.0f;
    float widthPerUnit = 0.0f;
    Ref<RectTransform> background;
    Ref<Text> myText;
    float deltaWidth = 0.0f;  // background width minus text width, read at start

    void Start() override;
    void Update() override;

private:
    RectTransform* TextRect() const;
};

}  // namespace kv
