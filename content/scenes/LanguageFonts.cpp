/*
 * Hands out the font of a language, first from the loaded resource list, then from a search of the
 * system that is remembered for later calls. The language tables have to be read before that
 * search, since it turns the language index into a code through them; an index they do not hold
 * gives null.
 */
#include "content/scenes/LanguageFonts.h"

#include <map>
#include <utility>

#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/ui/Font.h"
#include "state/AllLanguages.h"

namespace kv {

void LanguageFonts::LoadTables() {
    if (!AllLanguages::listLangShort.empty()) return;
    const std::string error = AllLanguages::Load(ContentPath("lang"));
    if (!error.empty()) Debug::Log("Language tables not loaded: " + error);
}

std::shared_ptr<Font> LanguageFonts::Of(int language, FontCatalog::Slot slot) {
    if (language < 0) return nullptr;
    const auto index = static_cast<size_t>(language);
    const auto& loaded = slot == FontCatalog::Slot::A ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    // A null entry in the loaded list falls through to the system search.
    if (index < loaded.size() && loaded[index]) return loaded[index];
    if (index >= AllLanguages::listLangShort.size()) return nullptr;
    // Found once per language and slot; the system's font files do not change while we run.
    static std::map<std::pair<size_t, FontCatalog::Slot>, std::shared_ptr<Font>> found;
    auto it = found.find({index, slot});
    if (it != found.end()) return it->second;
    FontCatalog::Face face;
    std::shared_ptr<Font> font;
    const std::string error = FontCatalog::Find(AllLanguages::listLangShort[index], slot, face);
    if (error.empty())
        font = Font::Load(face.path, face.index);
    else
        Debug::Log("Font for " + AllLanguages::listLangShort[index] + " not found: " + error);
    // Stored even when null, so a language without a font is searched for and logged once per
    // slot, not on each call.
    found[{index, slot}] = font;
    return font;
}

}  // namespace kv
