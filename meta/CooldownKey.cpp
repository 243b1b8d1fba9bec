/*
 * Supplies the cooldown box with the key captions and the current number of keys, read from shared
 * state at each call.
 */
#include "meta/CooldownKey.h"

#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

const std::vector<std::string>& CooldownKey::TitleTable() const { return AllLanguages::menuGetKeys; }
const std::vector<std::string>& CooldownKey::InfoTable() const { return AllLanguages::menuNoteKeys; }
int CooldownKey::Stock() const { return Modules::totalKey; }

}  // namespace kv
