/*
 * Sizes the background from the character count on each Update, then the text to match, less the
 * gap that Start measured.
 */
#include "run/AutoScaleUILabel.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace kv {


RectTransform* AutoScaleUILabel::TextRect() const { return myText ? myText->GetComponent<RectTransform>() : nullptr; }

void AutoScaleUILabel::Start() {
    if (RectTransform* text = TextRect(); text && background) deltaWidth = background->sizeDelta.x - text->sizeDelta.x;
}

void AutoScaleUILabel::Update() {
    RectTransform* text = TextRect();
    if (!text || !background) return;
    // With widthStart 20 and widthPerUnit 8, a count of 5 gives 20 + 8 * 5 = 60.
    background->sizeDelta.x = widthStart + widthPerUnit * static_cast<float>(Utf8::Count(myText->text));
    text->sizeDelta.x = background->sizeDelta.x - deltaWidth;
}

}  // namespace kv
