#pragma once
#include <vector>

#include "platform/core/Component.h"

namespace kv {

// The hero and hoverboard catalogue: on an object that survives scene loads, the templates in the
// order the pages show them. Modules::listHeroUse and listSkisUse are these same lists.
class ListCharacterUse final : public Component {
    KV_COMPONENT(ListCharacterUse)
public:
    std::vector<Ref<GameObject>> listHeroUse;
    std::vector<Ref<GameObject>> listSkisUse;

    void Start() override { HandLists(); }
    void HandLists();

    // A hero or board code in use that no template carries (an older save, an edited file) is
    // replaced by "001", or by the first template when even that is missing, and logged: a run
    // always has a hero.
    static void CheckCodesInUse();
};

}  // namespace kv
