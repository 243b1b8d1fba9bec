/*
 * Passes a tap on a room row, with that row's room name, to ButtonJoinSelect on the object that
 * listed it.
 */
#include "online/ButtonRoom.h"

#include "platform/core/GameObject.h"
#include "run/NamedCall.h"

namespace kv {

void ButtonRoom::ClickButton() { NamedCall::On(networkManagerBox.get(), "ButtonJoinSelect", nameRoom); }

const MethodTable* ButtonRoom::Methods() const {
    static const MethodTable t = MethodTable::Of<ButtonRoom>().Add("ClickButton", &ButtonRoom::ClickButton);
    return &t;
}

}  // namespace kv
