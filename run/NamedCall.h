#pragma once
#include <any>
#include <string>

namespace kv {

class GameObject;

// Calls into behaviours the run code does not link against (pages, dialogs, animators), by the
// names they register. A call on an object that no component answers is logged; a missing
// object (an unset reference) is quiet.
class NamedCall {
public:
    // Calls `method` on every component of `object` that has it; true when one did.
    static bool On(GameObject* object, const std::string& method, const std::any& arg = {});
    // The same on the object's child of that name.
    static bool OnChild(GameObject* object, const std::string& child, const std::string& method,
                        const std::any& arg = {});
    // Fires an animator trigger ("TriOpen", "TriClose", "TriReset", "TriPlay"); quiet on an object
    // without an animator.
    static void Trigger(GameObject* object, const std::string& trigger);
    // Shows a dialog or page root and fires "TriOpen" on it.
    static void Open(GameObject* object);
    // Enables or disables every component of this type name on the object.
    static void SetEnabledByType(GameObject* object, const std::string& typeName, bool enabled);
};

}  // namespace kv
