/*
 * Keeps the clip stack: a nested clip is cut to its parent, and popping an empty stack does
 * nothing.
 */
#include "platform/ui/DrawList.h"

namespace kv {

void DrawList::PushClip(const UiRect& clip) { clips_.push_back(clips_.empty() ? clip : clips_.back().Intersect(clip)); }

void DrawList::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace kv
