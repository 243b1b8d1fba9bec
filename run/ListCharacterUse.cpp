/*
 * Publishes the hero and board templates to Modules and repairs codes in use that none of them
 * carries. CheckCodesInUse reads the lists in Modules, so HandLists has to run first. The vectors
 * are copied, so a later change to the component's lists needs another HandLists.
 */
#include "run/ListCharacterUse.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "run/HeroCommands.h"
#include "run/SkisIdentity.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr const char* kFirstCode = "001";

// Returns the code itself when carried, else "001" when carried, else the first id found. Asked
// for "009", ids "003" and "001" give "001", while "003" and "004" give "003". Items without the
// identity component are skipped, and a list with no usable id still gives "001".
template <class Identity, class Read>
std::string CarriedOr(const std::vector<Ref<GameObject>>& list, const std::string& code, Read read) {
    std::string first;
    bool hasFirstCode = false;
    for (const Ref<GameObject>& item : list) {
        const Identity* identity = item ? item->GetComponent<Identity>() : nullptr;
        if (!identity) continue;
        const std::string id = read(*identity);
        if (id == code) return code;
        if (first.empty()) first = id;
        hasFirstCode = hasFirstCode || id == kFirstCode;
    }
    return hasFirstCode || first.empty() ? std::string(kFirstCode) : first;
}

void Check(std::string& code, const std::string& fallback, const char* what) {
    if (fallback == code) return;
    Debug::Log(std::string(what) + " code " + code + " is not in the catalogue: using " + fallback);
    code = fallback;
}

}  // namespace

void ListCharacterUse::HandLists() {
    Modules::listHeroUse = listHeroUse;
    Modules::listSkisUse = listSkisUse;
}

void ListCharacterUse::CheckCodesInUse() {
    if (Modules::listHeroUse.empty()) return;  // no catalogue yet: nothing to check against
    Check(Modules::codeHeroUse,
          CarriedOr<HeroCommands>(Modules::listHeroUse, Modules::codeHeroUse,
                                  [](const HeroCommands& h) { return h.IdHero(); }),
          "Hero");
    if (Modules::listSkisUse.empty()) return;
    Check(Modules::codeSkisUse,
          CarriedOr<SkisIdentity>(Modules::listSkisUse, Modules::codeSkisUse,
                                  [](const SkisIdentity& s) { return s.IdSkis(); }),
          "Hoverboard");
}

}  // namespace kv
