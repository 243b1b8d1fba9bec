/*
 * Writes a text in the player's language, with that language's font, into a label. Set picks the
 * entry with Get and passes it through SetPlain, so both share the font choice.
 * Modules::indexLanguage selects the text and the font alike.
 */
#include "online/AccountText.h"

#include "platform/core/ContentPath.h"
#include "platform/core/Debug.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

void AccountText::EnsureTables() {
    if (!AllLanguages::listLangShort.empty()) return;
    const std::string error = AllLanguages::Load(ContentPath("lang"));
    if (!error.empty()) Debug::Log("Language tables not loaded: " + error);
}

const std::string& AccountText::Get(const std::vector<std::string>& table) {
    static const std::string none;
    // A negative index becomes a huge size_t and so also falls back to the first entry.
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < table.size() ? table[index] : (table.empty() ? none : table.front());
}

void AccountText::Set(Text* label, const std::vector<std::string>& table) {
    SetPlain(label, Get(table));
    // Has to follow SetPlain, which turns rich text off.
    if (label) label->richText = true;
}

void AccountText::SetPlain(Text* label, const std::string& text) {
    if (!label) return;
    label->text = text;
    label->richText = false;
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    if (index < AllLanguages::listFontLangA.size() && AllLanguages::listFontLangA[index])
        label->font = AllLanguages::listFontLangA[index];
}

}  // namespace kv
