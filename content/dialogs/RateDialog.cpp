/*
 * Builds the rating box and the first-bonus box, each a framed card with its message component on
 * the box's root object. The rating box passes its title, note and button caption to the component
 * as pointers and gives them no text here. The bonus box instead gives its three labels fixed
 * object names and fills them at once, since other code reaches them by name.
 */
#include "content/dialogs/RateDialog.h"

#include <string>

#include "content/dialogs/DialogFrame.h"
#include "meta/DialogText.h"
#include "meta/MessageBonusFirst.h"
#include "meta/MessageRate.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "run/RotateQuads.h"
#include "state/AllLanguages.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kRateCard{400.0f, 430.0f};
constexpr Vector2 kBonusCard{410.0f, 470.0f};
constexpr int kStars = 5;

// Lays the stars out around the middle one: x is (i - 2) * 62, so they stand at -124, -62, 0, 62
// and 124. The outer stars are 54 wide and reach 151 from the centre, inside the well's half width
// of 170. The 2 is the middle index of five, so a change of kStars must also change the offset and
// both tests for i == 2.
void Stars(Transform* parent) {
    GameObject* well = DialogFrame::Well("Stars", parent, DialogFrame::kTop, {0.0f, -150.0f}, {340.0f, 84.0f});
    for (int i = 0; i < kStars; ++i) {
        const float x = (static_cast<float>(i) - 2.0f) * 62.0f;
        const float lift = i == 2 ? 6.0f : 0.0f;
        DialogFrame::Icon("Star" + std::to_string(i), well->transform(), "star", DialogFrame::kCentre, {x, lift},
                          i == 2 ? 64.0f : 54.0f, P::gold);
    }
}

}  // namespace

GameObject* BuildMessageRate(Transform* canvas) {
    GameObject* box = DialogFrame::Box("RateBox", canvas);
    // The component is added before the buttons because they take it as the receiver of their
    // presses.
    MessageRate* rate = box->AddComponent<MessageRate>();
    GameObject* card = DialogFrame::Card(box, kRateCard, P::header);
    rate->textTitle = DialogFrame::TitleOf(card);
    DialogFrame::CloseButton(card, rate, "ButtonCloseClick");
    Stars(card->transform());
    rate->textNote = DialogFrame::Label("TextNote", card->transform(), DialogFrame::kCentre, {0.0f, -34.0f},
                                        {330.0f, 80.0f}, 26);
    rate->textButton = DialogFrame::BigButton("ButtonRate", card->transform(), "star", DialogFrame::kBottom,
                                              {0.0f, 62.0f}, {260.0f, 80.0f}, P::green, rate, "ButtonRateClick").caption;
    return box;
}

// At this rate the sparkle makes a full turn in four seconds.
constexpr float kSparkleTurn = -90.0f;  // degrees per second, clockwise

GameObject* BuildMessageBonusFirst(Transform* canvas) {
    GameObject* box = DialogFrame::Box("BonusFirstBox", canvas);
    MessageBonusFirst* bonus = box->AddComponent<MessageBonusFirst>();
    GameObject* card = DialogFrame::Card(box, kBonusCard, P::green);
    Text* title = DialogFrame::TitleOf(card);
    // The frame names its title object itself, so it is renamed here to the name the scene looks
    // for.
    title->gameObject()->SetName("TextTitleBonusFirst");
    Transform* body = card->transform();
    GameObject* well = DialogFrame::Well("WellGift", body, DialogFrame::kTop, {0.0f, -160.0f}, {350.0f, 120.0f});
    DialogFrame::Icon("IconGift", well->transform(), "gift", DialogFrame::kCentre, {-60.0f, 0.0f}, 96.0f, P::header);
    DialogFrame::Icon("IconCoin", well->transform(), "coin", DialogFrame::kCentre, {40.0f, -14.0f}, 56.0f, P::gold);
    Image* sparkle =
        DialogFrame::Icon("IconSparkle", well->transform(), "sparkle", DialogFrame::kCentre, {110.0f, 16.0f}, 60.0f, P::gold);
    sparkle->gameObject()->AddComponent<RotateQuads>()->speedRotate = kSparkleTurn;
    Text* content = DialogFrame::Label("TextContentBonusFirst", body, DialogFrame::kCentre, {0.0f, -46.0f},
                                       {350.0f, 120.0f}, 22);
    Text* button = DialogFrame::BigButton("ButtonCloseBox", body, "play", DialogFrame::kBottom, {0.0f, 60.0f},
                                          {240.0f, 78.0f}, P::header, bonus, "ButtonCloseBox").caption;
    // This renames the object that holds the caption, not the button, which was created as
    // "ButtonCloseBox".
    button->gameObject()->SetName("TextButtonBonusFirst");
    // Until the main page takes these labels over, they speak the current language.
    DialogText::Set(title, AllLanguages::playBonusTitle);
    // The longer body text asks for font set B, while the title and the button caption use the
    // default set.
    DialogText::Set(content, AllLanguages::playBonusContent, DialogText::FontSet::B);
    DialogText::Set(button, AllLanguages::playBonusButton);
    return box;
}

}  // namespace kv
