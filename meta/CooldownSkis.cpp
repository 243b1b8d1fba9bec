/*
 * Supplies the cooldown box with the hoverboard captions and the current number of hoverboards,
 * read from shared state at each call.
 */
#include "meta/CooldownSkis.h"

#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

const std::vector<std::string>& CooldownSkis::TitleTable() const { return AllLanguages::menuGetHoverboard; }
const std::vector<std::string>& CooldownSkis::InfoTable() const { return AllLanguages::menuNoteHoverboard; }
int CooldownSkis::Stock() const { return Modules::totalSkis; }

}  // namespace kv
