/*
 * Polls a callback and passes its number to a label.
 */
#include "content/ui/LiveCounter.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace kv {

void LiveCounter::Update() {
    if (!source) return;
    const int value = source();
    // The flag lets an initial value of -1 through.
    if (!first_ && value == shown_) return;
    first_ = false;
    shown_ = value;
    if (Text* label = GetComponent<Text>()) label->text = std::to_string(value);
}

}  // namespace kv
