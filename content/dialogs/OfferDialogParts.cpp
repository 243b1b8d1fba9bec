/*
 * Lays out the card shared by the offer dialogs and stores the widgets the controller works with
 * in its fields. Frame needs a controller that already exists, since it reads colorApply and binds
 * the close and apply buttons to it by handler name. It returns the well so the caller can add its
 * own content, and LinkLanguage separately ties the box to that controller.
 */
#include "content/dialogs/OfferDialogParts.h"

#include "content/dialogs/DialogFrame.h"
#include "meta/DialogLanguageLink.h"
#include "meta/OfferController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr float kTextWidth = 372.0f;

// Returns the label it was given, so it can wrap the call that makes it; the info line starts at
// size 24 and may shrink to 14.
Text* Wrapped(Text* text, int minSize) {
    text->wrap = true;
    text->bestFit = true;
    text->minSize = minSize;
    return text;
}

}  // namespace

Transform* OfferDialogParts::Frame(OfferController* controller, GameObject* box, const Color& header,
                                   const char* buttonName) {
    controller->messageBox = box;
    GameObject* card = DialogFrame::Card(box, kCardSize, header);
    controller->textTitle = DialogFrame::TitleOf(card);
    DialogFrame::CloseButton(card, controller, "ButtonCloseClick");
    Transform* body = card->transform();
    controller->textInfo = Wrapped(DialogFrame::Label("TextInfo", body, DialogFrame::kTop, {0.0f, -120.0f},
                                                      {kTextWidth, 56.0f}, 24), 14);
    controller->textInfo->color = P::gold;
    GameObject* well = DialogFrame::Well("WellContent", body, DialogFrame::kTop, {0.0f, -222.0f}, {kTextWidth, 130.0f});
    // Sits in the same well that is returned, so the caller's content and this text share one
    // space.
    controller->textNoContent = Wrapped(DialogFrame::Label("TextNoContent", well->transform(), DialogFrame::kCentre,
                                                           {0.0f, 0.0f}, {kTextWidth - 24.0f, 116.0f}, 24), 13);
    controller->textNote = Wrapped(DialogFrame::Label("TextNote", body, DialogFrame::kTop, {0.0f, -338.0f},
                                                      {kTextWidth, 82.0f}, 20), 12);
    DialogFrame::Made button = DialogFrame::BigButton(buttonName, body, "", DialogFrame::kBottom, {0.0f, 58.0f},
                                                      {260.0f, 78.0f}, controller->colorApply, controller,
                                                      "ButtonApplyCancelClick");
    // The face turns green to accept and red to cancel; a neutral lip suits both.
    if (Transform* lip = button.button->transform()->Find("Lip"))
        lip->gameObject()->GetComponent<Image>()->color = Rgba(0, 0, 0, 120);
    // Unlike the lip, the face is used without a check: BigButton has to provide a child "Face"
    // with an Image.
    controller->imageButApplyCancel = button.button->transform()->Find("Face")->gameObject()->GetComponent<Image>();
    controller->butApplyCancel = button.button->gameObject();
    controller->textApplyCancel = button.caption;
    // Both are set so that the size and its upper limit agree.
    controller->textApplyCancel->fontSize = controller->textApplyCancel->maxSize = 30;
    return well->transform();
}

void OfferDialogParts::LinkLanguage(GameObject* box, OfferController* controller) {
    box->AddComponent<DialogLanguageLink>()->controller = controller;
}

}  // namespace kv
