/*
 * Forwards a row's click to its list box as a ChangeLanguage message carrying indexLang; without a
 * box the click does nothing.
 */
#include "state/ButtonLanguage.h"

#include "platform/core/GameObject.h"

namespace kv {

void ButtonLanguage::ClickButton() {
    if (GameObject* box = listLanguageBox.get()) box->SendMessage("ChangeLanguage", indexLang);
}

const MethodTable* ButtonLanguage::Methods() const {
    static const MethodTable t = MethodTable::Of<ButtonLanguage>().Add("ClickButton", &ButtonLanguage::ClickButton);
    return &t;
}

}  // namespace kv
