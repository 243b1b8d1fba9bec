/*
 * Reaches components through the method names in their tables, so callers need no link to their
 * classes. On and OnChild go through the object's own dispatch, while Trigger uses a silent loop
 * of its own.
 */
#include "run/NamedCall.h"

#include "platform/core/GameObject.h"

namespace kv {

namespace {

// Does not stop at the first match: each component with the method is called, and one handler
// returning true is enough for a true result.
bool CallQuietly(GameObject* object, const std::string& method, const std::any& arg) {
    if (!object || object->destroyed()) return false;
    bool called = false;
    for (const auto& c : object->components()) {
        const MethodTable* table = c->Methods();
        const MethodTable::Call* call = table ? table->Find(method) : nullptr;
        if (call && (*call)(*c, arg)) called = true;
    }
    return called;
}

}  // namespace

bool NamedCall::On(GameObject* object, const std::string& method, const std::any& arg) {
    if (!object || object->destroyed()) return false;
    return object->CallOnComponents(method, arg);
}

bool NamedCall::OnChild(GameObject* object, const std::string& child, const std::string& method,
                        const std::any& arg) {
    if (!object || object->destroyed()) return false;
    Transform* found = object->transform()->Find(child);
    return found && On(found->gameObject(), method, arg);
}

void NamedCall::Trigger(GameObject* object, const std::string& trigger) {
    // The argument travels as a std::string inside std::any, so the receiver has to read it as
    // that exact type.
    CallQuietly(object, "SetTrigger", trigger);
}

void NamedCall::Open(GameObject* object) {
    if (!object) return;
    // Activated first, so the trigger goes to an object that is already shown.
    object->SetActive(true);
    Trigger(object, "TriOpen");
}

void NamedCall::SetEnabledByType(GameObject* object, const std::string& typeName, bool enabled) {
    if (!object) return;
    for (const auto& c : object->components())
        if (typeName == c->TypeName()) c->SetEnabled(enabled);
}

}  // namespace kv
