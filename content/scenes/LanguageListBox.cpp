/*
 * Builds the language list box: a card with title and close button, and below them a column that
 * starts with nothing but a row template. The `MessageListLanguage` on the box does the work at
 * run time; this code hands it the title, the column and the two boxes it can be opened from.
 * Those two boxes must therefore be built earlier.
 */
#include "content/scenes/LanguageListBox.h"

#include "content/dialogs/DialogFrame.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VerticalLayout.h"
#include "state/ButtonLanguage.h"
#include "state/MessageListLanguage.h"

namespace kv {
namespace {

using P = DialogFrame::Palette;
const Vector2 kCard{420.0f, 740.0f};
const Vector2 kRow{360.0f, 50.0f};
// From here to the card's bottom are 740 - 92 = 648 units: twelve rows of 50 with gaps of 4 take
// 644, and a thirteenth would not fit.
constexpr float kListTop = -92.0f;  // under the header band

// The row the list clones for each language; the list fills its flag ("Avatar") and name ("Name").
void BuildRowTemplate(Transform* list) {
    GameObject* row = UiKit::Panel("Item", list, DialogFrame::kTop, {0.0f, 0.0f}, kRow, P::row);
    row->GetComponent<RectTransform>()->sizeDelta = kRow;
    UiKit::Icon("Avatar", row->transform(), "flag", {0.0f, 0.5f}, {34.0f, 0.0f}, {40.0f, 28.0f}, Color(1.0f));
    DialogFrame::Label("Name", row->transform(), DialogFrame::kCentre, {20.0f, 0.0f}, {260.0f, 42.0f}, 26)->color = P::ink;
    auto* button = row->AddComponent<Button>();
    button->targetGraphic = row->GetComponent<Image>();
    // The handler is given as a string, so the compiler does not notice when ClickButton is
    // renamed.
    button->AddListener(Ref<Component>(row->AddComponent<ButtonLanguage>()), "ClickButton");
}

}  // namespace

GameObject* LanguageListBox::Build(Transform* canvas, GameObject* settingBox, GameObject* pauseBox) {
    GameObject* box = DialogFrame::Box("ListLanguageBox", canvas);
    auto* list = box->AddComponent<MessageListLanguage>();
    list->settingBox = settingBox;
    list->pauseBox = pauseBox;
    GameObject* card = DialogFrame::Card(box, kCard, P::blue);
    list->textTitle = DialogFrame::TitleOf(card);
    DialogFrame::CloseButton(card, list, "CloseListLanguage");

    GameObject* content = UiKit::Node("Content", card->transform(), DialogFrame::kTop, {0.0f, kListTop}, {kRow.x, 0.0f});
    // With the pivot on the top edge, the column grows downward from kListTop as rows are added.
    content->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
    auto* layout = content->AddComponent<VerticalLayout>();
    layout->spacing = 4.0f;
    layout->padding = 0.0f;
    list->contentList = content->transform();
    BuildRowTemplate(content->transform());
    return box;
}

}  // namespace kv
