// Gives animator tracks the interface's properties to write (anchored position, group alpha,
// graphic colour). Called by the interface's components as they are made, so any object an
// animator can reach through them finds the table filled.
#pragma once

namespace kv::UiAnimation {

void Register();

}  // namespace kv::UiAnimation
