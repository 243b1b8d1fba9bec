/*
 * Assembles the pause box and the resume countdown box out of DialogFrame and UiKit pieces and
 * hands each box's component the labels and objects it drives. The countdown is built first,
 * because the pause builder takes that box, looks up its MessageTimeCount and copies the number
 * template from it. A press travels by method name: each button gets the receiving component and a
 * string that must match a method that component answers to.
 */
#include "content/dialogs/PauseDialog.h"

#include "content/dialogs/DialogFrame.h"
#include "content/ui/UiKit.h"
#include "meta/MessagePauseGame.h"
#include "meta/MessageTimeCount.h"
#include "meta/UpdateCountTime.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShapeSprites.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr Vector2 kPauseCard{400.0f, 370.0f};

// Both graphics hang under one object, so the disc and its number are shown, hidden and moved
// together. The object is left inactive because it serves as a template, and the disc is no
// raycast target, so it takes no taps from what lies behind it.
GameObject* CountNumber(Transform* box) {
    GameObject* effect = UiKit::Node("EffectCountTime", box, DialogFrame::kCentre, {0.0f, -35.0f}, {150.0f, 150.0f});
    Image* disc = effect->AddComponent<Image>();
    disc->sprite = ShapeSprites::Disc();
    disc->color = P::header;
    disc->raycastTarget = false;
    Text* number = DialogFrame::Label("Number", effect->transform(), DialogFrame::kCentre, {0.0f, 4.0f}, {130.0f, 120.0f}, 96);
    number->color = P::ink;
    UpdateCountTime* count = effect->AddComponent<UpdateCountTime>();
    count->myText = number;
    effect->SetActive(false);
    return effect;
}

}  // namespace

GameObject* BuildMessageTimeCount(Transform* canvas) {
    GameObject* box = UiKit::Root("MesCountTime", canvas);
    box->SetActive(false);
    MessageTimeCount* count = box->AddComponent<MessageTimeCount>();
    GameObject* pill = UiKit::Panel("PanelStartIn", box->transform(), DialogFrame::kCentre, {0.0f, 100.0f},
                                    {300.0f, 72.0f}, P::card);
    count->textStartIn = DialogFrame::Label("TextStartIn", pill->transform(), DialogFrame::kCentre, {0.0f, 0.0f},
                                            {270.0f, 56.0f}, 34);
    // The template is a child of the hidden box, and this field is where the pause builder later
    // finds it.
    count->effectTimeShow = CountNumber(box->transform());
    return box;
}

GameObject* BuildMessagePauseGame(Transform* canvas, GameObject* countdown) {
    GameObject* box = DialogFrame::Box("MesPauseGame", canvas);
    MessagePauseGame* pause = box->AddComponent<MessagePauseGame>();
    GameObject* card = DialogFrame::Card(box, kPauseCard, P::blue);
    // Titled as a pause; the box has no settings of its own, so the settings caption stays unbound.
    pause->textTitle = DialogFrame::TitleOf(card);
    Transform* body = card->transform();
    // Resuming is the box's close action, so the button sends the close method's name.
    pause->textResume = DialogFrame::BigButton("ButtonResume", body, "play", DialogFrame::kCentre, {0.0f, 10.0f},
                                               {300.0f, 110.0f}, P::green, pause, "ButtonCloseClick").caption;
    pause->textResume->fontSize = pause->textResume->maxSize = 34;
    pause->textGoHome = DialogFrame::BigButton("ButtonHome", body, "home", DialogFrame::kBottom, {0.0f, 56.0f},
                                               {300.0f, 72.0f}, P::header, pause, "ButtonHomeClick").caption;
    // The offset of -44 from the bottom anchor hangs this button under the card. No method name is
    // passed, and the component receives the button's object as well as its caption.
    DialogFrame::Made video = DialogFrame::BigButton("ButtonShareVideo", body, "video", DialogFrame::kBottom, {0.0f, -44.0f},
                                                     {300.0f, 64.0f}, P::red, pause, "");
    pause->textButUpVideo = video.caption;
    pause->butShareVideo = video.button->gameObject();
    // A null countdown leaves both fields as the component made them. A box without a
    // MessageTimeCount stores null in countTimeResume and skips effectCount, since there is no
    // template to read.
    if (countdown) {
        auto* count = countdown->GetComponent<MessageTimeCount>();
        pause->countTimeResume = count;
        if (count) pause->effectCount = count->effectTimeShow;
    }
    return box;
}

}  // namespace kv
