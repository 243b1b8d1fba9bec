/*
 * Builds the box that offers to continue a run for keys and the box shown when the keys do not
 * suffice. In the first, a radial ring, the price caption and the key count are handed to
 * MessageSaveMe, which also receives presses on the panel around the card. In the second, apply
 * and cancel go to MessageBuyKeys, while the advertisement button goes to a separate ButtonViewAds
 * on the same box. That box's labels are renamed and filled here, because they are found by object
 * name rather than through fields.
 */
#include "content/dialogs/SaveMeDialog.h"

#include <string>

#include "content/dialogs/DialogFrame.h"
#include "ads/ButtonViewAds.h"
#include "content/ui/UiKit.h"
#include "meta/DialogText.h"
#include "meta/MessageBuyKeys.h"
#include "meta/MessageSaveMe.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeSprites.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kSaveMeCard{380.0f, 470.0f};
constexpr Vector2 kBuyKeysCard{400.0f, 500.0f};
constexpr float kRing = 200.0f;

// The discs are decoration, so they are taken out of raycasts and cannot catch a press meant for a
// button or panel.
Image* Disc(const std::string& name, Transform* parent, float size, const Color& color) {
    Image* disc = UiKit::Node(name, parent, DialogFrame::kCentre, {0.0f, 0.0f}, {size, size})->AddComponent<Image>();
    disc->sprite = ShapeSprites::Disc();
    disc->color = color;
    disc->raycastTarget = false;
    return disc;
}

// A gold ring that empties clockwise as the offer runs out, around a key button.
Image* CooldownRing(Transform* parent) {
    // Three discs stacked in creation order make the ring, later ones drawing over earlier ones.
    // The card-coloured inner disc is 170 wide against 200, which leaves a band 15 wide, and as
    // the gold empties the darker back disc shows through. Creating them in another order would
    // hide the gold.
    GameObject* node = UiKit::Node("Cooldown", parent, DialogFrame::kCentre, {0.0f, 24.0f}, {kRing, kRing});
    Disc("RingBack", node->transform(), kRing, P::well);
    Image* ring = Disc("IconCooldown", node->transform(), kRing, P::gold);
    // With a radial fill, the component can run the ring down by changing one fill value instead
    // of its size or sprite.
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    Disc("RingInner", node->transform(), kRing - 30.0f, P::card);
    return ring;
}

// A pill with a key icon and a count: what the player has.
Text* KeyCount(const std::string& name, Transform* parent, const Vector2& position) {
    GameObject* pill = DialogFrame::Well("Pill" + name, parent, DialogFrame::kBottom, position, {150.0f, 48.0f});
    // The icon is centred 30 from the pill's left end and spans 13 to 47. The label is shifted
    // right by 20 and spans 50 to 140 of the 150, so the two do not overlap.
    DialogFrame::Icon("Icon", pill->transform(), "key", {0.0f, 0.5f}, {30.0f, 0.0f}, 34.0f, P::gold);
    return DialogFrame::Label(name, pill->transform(), DialogFrame::kCentre, {20.0f, 0.0f}, {90.0f, 40.0f}, 26);
}

}  // namespace

GameObject* BuildMessageSaveMe(Transform* canvas) {
    GameObject* box = DialogFrame::Box("MesSaveMeBox", canvas);
    MessageSaveMe* saveMe = box->AddComponent<MessageSaveMe>();
    // The panel is found by the name DialogFrame::Box gives it, and the result is used without a
    // test, so that name must stay the same in both places.
    Button* outside = box->transform()->Find("PanelOutside")->gameObject()->AddComponent<Button>();
    outside->AddListener(Ref<Component>(saveMe), "PanelOutsideClick");
    GameObject* card = DialogFrame::Card(box, kSaveMeCard, P::green);
    saveMe->textSaveMe = DialogFrame::TitleOf(card);
    // The ring is built before the pay button, so the button is drawn on top of the inner disc.
    saveMe->iconCooldown = CooldownRing(card->transform());
    DialogFrame::Made pay = DialogFrame::BigButton("ButtonSaveMe", card->transform(), "key", DialogFrame::kCentre,
                                                   {0.0f, 30.0f}, {140.0f, 120.0f}, P::blue, saveMe, "ButtonSaveMeClick");
    // The caption is the price in keys, a short number, so both its size and its upper limit are
    // raised to 40.
    pay.caption->fontSize = pay.caption->maxSize = 40;
    saveMe->textKey = pay.caption;
    saveMe->totalTextKey = KeyCount("TotalTextKey", card->transform(), {0.0f, 56.0f});
    // As no method name is passed, the component is given the button object itself along with the
    // caption.
    DialogFrame::Made video = DialogFrame::BigButton("ButtonShareVideo", card->transform(), "video", DialogFrame::kBottom,
                                                     {0.0f, -44.0f}, {260.0f, 60.0f}, P::red, saveMe, "");
    saveMe->textButUpVideo = video.caption;
    saveMe->butShareVideo = video.button->gameObject();
    return box;
}

GameObject* BuildMessageBuyKeys(Transform* canvas) {
    GameObject* box = DialogFrame::Box("MesNotEnoughKey", canvas);
    MessageBuyKeys* buyKeys = box->AddComponent<MessageBuyKeys>();
    GameObject* card = DialogFrame::Card(box, kBuyKeysCard, P::red);
    Text* need = DialogFrame::TitleOf(card);
    need->gameObject()->SetName("TextNeedKeys");
    GameObject* well = DialogFrame::Well("WellKeys", card->transform(), DialogFrame::kCentre, {0.0f, 90.0f}, {340.0f, 110.0f});
    DialogFrame::Icon("IconKeys", well->transform(), "key", DialogFrame::kCentre, {0.0f, 0.0f}, 90.0f, P::gold);
    Text* total = KeyCount("TextTotalKeySave", card->transform(), {0.0f, 240.0f});
    // The box's own way to earn keys: a watched advertisement pays them and the count refreshes.
    auto* earn = box->AddComponent<ButtonViewAds>();
    // The button's press goes to `earn`, not to `buyKeys`. `earn` in turn holds this box and the
    // name of the method to offer, so the name must match one that a component on the box answers
    // to.
    earn->target = box;
    earn->offerMethod = "ButtonViewAdsClick";
    Text* earnCaption = DialogFrame::BigButton("ButtonViewAds", card->transform(), "video", DialogFrame::kBottom,
                                               {0.0f, 150.0f}, {260.0f, 72.0f}, P::blue, earn, "Click").caption;
    DialogText::Set(earnCaption, AllLanguages::menuGetKeys);
    // Apply and cancel stand 92 either side of the centre and are 170 wide, which leaves a gap of
    // 14 between them.
    Text* apply = DialogFrame::BigButton("ButtonApply", card->transform(), "key", DialogFrame::kBottom, {-92.0f, 56.0f},
                                         {170.0f, 72.0f}, P::green, buyKeys, "ButtonApply").caption;
    Text* cancel = DialogFrame::BigButton("ButtonCancel", card->transform(), "close", DialogFrame::kBottom, {92.0f, 56.0f},
                                          {170.0f, 72.0f}, P::red, buyKeys, "ButtonCancel").caption;
    // Only the caption objects get these names; the buttons keep "ButtonApply" and "ButtonCancel".
    apply->gameObject()->SetName("TextButApply");
    cancel->gameObject()->SetName("TextButCancel");
    // Until the main page takes these labels over, they speak the current language.
    DialogText::SetValue(need, DialogText::Localized(AllLanguages::playKeyNeed) + " " + std::to_string(Modules::ContinuePrice()));
    // The key total, like the price in the title, is read once while the box is built, so a later
    // change needs the text to be set again.
    total->text = std::to_string(Modules::totalKey);
    DialogText::Set(apply, AllLanguages::menuApply);
    DialogText::Set(cancel, AllLanguages::menuCancel);
    return box;
}

}  // namespace kv
