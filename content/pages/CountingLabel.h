#pragma once

namespace kv {

class EffectUpScore;
class Text;

// A total that counts up with a pulse of colour and size each time its page shows a new value
// (the page calls "StartEffect" on the label's object). One line for any page's number label:
//     CountingLabel::Attach(page->textHighScore);
class CountingLabel {
public:
    // Call once the label has its resting colour and size: the pulse returns to them.
    static EffectUpScore* Attach(Text* label);
};

}  // namespace kv
