/*
 * Hides the box, runs the game-over handling and then plays the button sound; the method table
 * lets the close button reach this by name.
 */
#include "meta/MessageBonusFirst.h"

#include "meta/DialogTriggers.h"
#include "platform/core/GameObject.h"
#include "state/Modules.h"

namespace kv {

void MessageBonusFirst::ButtonCloseBox() {
    gameObject()->SetActive(false);
    Modules::HandleGameOver();
    DialogTriggers::ButtonSound();
}

const MethodTable* MessageBonusFirst::Methods() const {
    static const MethodTable t =
        MethodTable::Of<MessageBonusFirst>().Add("ButtonCloseBox", &MessageBonusFirst::ButtonCloseBox);
    return &t;
}

}  // namespace kv
