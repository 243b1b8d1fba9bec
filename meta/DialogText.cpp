/*
 * Picks a caption by the current language index and writes it to a label with that language's
 * font.
 */
#include "meta/DialogText.h"

#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {
// A negative index counts as 0; cast to size_t, -1 would become a huge number.
size_t LanguageIndex() { return static_cast<size_t>(std::max(0, Modules::indexLanguage)); }
}  // namespace

const std::string& DialogText::Localized(const std::vector<std::string>& table) {
    static const std::string empty;
    const size_t i = LanguageIndex();
    if (i < table.size()) return table[i];
    // A table too short for the language falls back to its first entry: index 3 in a table of two
    // gives table[0].
    return table.empty() ? empty : table[0];
}

void DialogText::Set(const Ref<Text>& label, const std::vector<std::string>& table, FontSet fonts) {
    SetValue(label, Localized(table), fonts);
}

void DialogText::SetValue(const Ref<Text>& label, const std::string& value, FontSet fonts) {
    if (!label) return;
    label->text = value;
    const auto& list = fonts == FontSet::A ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    const size_t i = LanguageIndex();
    // Without a font for this language the label keeps the one it has.
    if (i < list.size() && list[i]) label->font = list[i];
}

}  // namespace kv
