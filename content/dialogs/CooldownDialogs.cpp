/*
 * Lays out two stock-and-cooldown dialogs with one shared routine. Each public builder creates a
 * hidden box, adds its own cooldown component and passes a small description of icon, label name,
 * tint and stock to Build. Build makes the widgets and stores them in the component's fields,
 * through which the component reaches them.
 */
#include "content/dialogs/CooldownDialogs.h"

#include <string>

#include "content/dialogs/DialogFrame.h"
#include "content/ui/UiKit.h"
#include "meta/CooldownKey.h"
#include "meta/CooldownSkis.h"
#include "meta/DialogText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kCooldownCard{400.0f, 500.0f};
constexpr Vector2 kBar{320.0f, 44.0f};

// What differs between the two boxes. Its fields are filled by position in the braces at the call
// sites, so a reordering here must be repeated there.
struct Look {
    const char* icon;
    const char* stockLabel;
    Color tint;
    int stock;
};

// Returns the fill image for the caller to store, but sets box->textStatus itself. The fill is 312
// by 36 inside the 320 by 44 bar, which leaves a 4 unit rim all round.
Image* ProgressBar(Transform* card, CooldownBox* box) {
    GameObject* back = DialogFrame::Well("BarBack", card, DialogFrame::kBottom, {0.0f, 156.0f}, kBar);
    GameObject* fillNode = UiKit::Panel("RunProgress", back->transform(), DialogFrame::kCentre, {0.0f, 0.0f},
                                        {kBar.x - 8.0f, kBar.y - 8.0f}, P::green);
    Image* fill = fillNode->GetComponent<Image>();
    // Filled mode lets fillAmount show a fraction of the image from 0 to 1 without resizing the
    // node; it starts empty.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillAmount = 0.0f;
    box->textStatus = DialogFrame::Label("TextStatus", back->transform(), DialogFrame::kCentre, {0.0f, 0.0f},
                                         {kBar.x - 24.0f, kBar.y - 10.0f}, 22);
    return fill;
}

void Build(GameObject* root, CooldownBox* box, const Look& look) {
    box->messageBox = root;
    GameObject* card = DialogFrame::Card(root, kCooldownCard, P::header);
    // The title label already exists once Card returns, so it is looked up here, not created.
    box->textTitle = DialogFrame::TitleOf(card);
    DialogFrame::CloseButton(card, box, "ButtonCloseClick");
    Transform* body = card->transform();
    GameObject* well = DialogFrame::Well("WellStock", body, DialogFrame::kTop, {0.0f, -152.0f}, {330.0f, 110.0f});
    DialogFrame::Icon("IconStock", well->transform(), look.icon, DialogFrame::kCentre, {-70.0f, 0.0f}, 84.0f, look.tint);
    Text* stock = DialogFrame::Label(look.stockLabel, well->transform(), DialogFrame::kCentre, {50.0f, 0.0f},
                                     {150.0f, 80.0f}, 56, Text::Anchor::MiddleLeft);
    // The number is the stock at build time. The label also goes to textNumMenu, which is how the
    // component can reach it afterwards.
    stock->text = std::to_string(look.stock);
    box->textNumMenu = stock;
    box->textInfo = DialogFrame::Label("TextInfo", body, DialogFrame::kCentre, {0.0f, -14.0f}, {330.0f, 70.0f}, 22);
    box->runProgress = ProgressBar(body, box);
    // Without a caption the icon is centred at 0.55 of the shorter side, here 76 * 0.55 = 41.8
    // units.
    DialogFrame::BigButton("ButtonViewAds", body, "video", DialogFrame::kBottom, {0.0f, 56.0f}, {240.0f, 76.0f},
                           P::green, box, "ButtonViewAdsClick", false);
}

}  // namespace

GameObject* BuildCooldownKey(Transform* canvas) {
    GameObject* root = DialogFrame::Box("GetKeysBox", canvas);
    Build(root, root->AddComponent<CooldownKey>(), {"key", "TextTotalKeys", P::gold, Modules::totalKey});
    return root;
}

GameObject* BuildCooldownSkis(Transform* canvas) {
    GameObject* root = DialogFrame::Box("GetSkisBox", canvas);
    CooldownSkis* box = root->AddComponent<CooldownSkis>();
    Build(root, box, {"board", "TextTotalSkis", P::blue, Modules::totalSkis});
    // Build does not return its card, so it is found by the node names that DialogFrame::Card
    // assigns. Renaming either node there means changing this path too, since each result is used
    // at once.
    Transform* card = root->transform()->Find("CardEdge")->Find("Card");
    // Fits the gap between button and bar: measured from the card's bottom, the button ends at 94,
    // the note spans 99 to 125 and the bar begins at 134.
    Text* note = DialogFrame::Label("TextNoteGetFree", card, DialogFrame::kBottom, {0.0f, 112.0f}, {320.0f, 26.0f}, 16);
    DialogText::Set(note, AllLanguages::menuGetFree, DialogText::FontSet::B);
    return root;
}

}  // namespace kv
