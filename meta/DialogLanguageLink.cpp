/*
 * Passes a language update on to another component by looking the method up by name, so the
 * target's type need not be known here.
 */
#include "meta/DialogLanguageLink.h"

namespace kv {

void DialogLanguageLink::UpdateLanguage() {
    Component* target = controller.get();
    const MethodTable* table = target ? target->Methods() : nullptr;
    // An unset controller, a missing table and a missing entry all end here quietly.
    if (const MethodTable::Call* call = table ? table->Find("UpdateLanguage") : nullptr) (*call)(*target, {});
}

const MethodTable* DialogLanguageLink::Methods() const {
    static const MethodTable t = MethodTable::Of<DialogLanguageLink>().Add("UpdateLanguage", &DialogLanguageLink::UpdateLanguage);
    return &t;
}

}  // namespace kv
