/*
 * Animates a loading label by rewriting it with a changing number of dots. CallStart picks the
 * word and font for the current language, then starts UpdateText, which keeps scheduling itself.
 */
#include "run/TextLoading.h"

#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {
constexpr int kDotCycle = 4;
}

void TextLoading::CallStart() {
    // A negative language becomes a huge index, fails both bounds checks and leaves the word and
    // font as they were.
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    if (index < AllLanguages::topLoading.size()) originText = AllLanguages::topLoading[index];
    // The word comes in the player's language, so the label needs that language's face.
    if (Text* label = textLoading.get(); label && index < AllLanguages::listFontLangA.size() && AllLanguages::listFontLangA[index])
        label->font = AllLanguages::listFontLangA[index];
    numDots = 0;
    // Removes the pending tick, so a repeated start doesn't leave two chains running.
    CancelInvoke("UpdateText");
    Invoke("UpdateText", 0.25f);
}

void TextLoading::UpdateText() {
    // Counts 1, 2, 3, 0, so the first tick after a start shows one dot.
    numDots = numDots + 1 == kDotCycle ? 0 : numDots + 1;
    if (textLoading) textLoading->text = originText + std::string(static_cast<size_t>(numDots), '.');
    Invoke("UpdateText", 1.0f);
}

const MethodTable* TextLoading::Methods() const {
    static const MethodTable t = MethodTable::Of<TextLoading>()
                                     .Add("CallStart", &TextLoading::CallStart)
                                     .Add("UpdateText", &TextLoading::UpdateText);
    return &t;
}

}  // namespace kv
