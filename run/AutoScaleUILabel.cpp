#include "run/AutoScaleUILabel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kv {

namespace {

// Characters, not bytes: an Arabic letter or a CJK sign counts once.
int CharacterCount(const std::string& utf8) {
    int count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

RectTransform* AutoScaleUILabel::TextRect() const { return myText ? myText->GetComponent<RectTransform>() : nullptr; }

void AutoScaleUILabel::Start() {
    if (RectTransform* text = TextRect(); text && background) deltaWidth = background->sizeDelta.x - text->sizeDelta.x;
}

void AutoScaleUILabel::Update() {
    RectTransform* text = TextRect();
    if (!text || !background) return;
    background->sizeDelta.x = widthStart + widthPerUnit * static_cast<float>(CharacterCount(myText->text));
    text->sizeDelta.x = background->sizeDelta.x - deltaWidth;
}

}  // namespace kv
