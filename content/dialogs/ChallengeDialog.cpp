/*
 * Builds the challenge dialog and the small in-run challenge panel out of the shared dialog and UI
 * kits. The dialog's controller is added to `owner`, and the widgets built here are then handed to
 * it through its fields. Both objects are returned inactive, so the caller decides when they show.
 */
#include "content/dialogs/ChallengeDialog.h"

#include "content/dialogs/DialogFrame.h"
#include "content/dialogs/OfferDialogParts.h"
#include "content/ui/UiKit.h"
#include "meta/ChallengeController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
// Light enough for the missing letters' dark blue, dark enough for the collected ones' yellow.
const Color kPanelColor = Rgba(104, 150, 206, 235);
}  // namespace

GameObject* BuildChallengeBox(Transform* canvas, GameObject* owner) {
    GameObject* box = DialogFrame::Box("ChallengeBox", canvas);
    auto* challenge = owner->AddComponent<ChallengeController>();
    // Frame receives the controller and the apply method's name, and returns the well that the
    // word content is placed in.
    Transform* well = OfferDialogParts::Frame(challenge, box, P::blue, "ButtonApplyChallenge");
    GameObject* content = UiKit::Root("ParentContent", well);
    challenge->parentContent = content;
    DialogFrame::Icon("IconFlag", content->transform(), "flag", {0.0f, 0.5f}, {44.0f, 0.0f}, 52.0f, P::header);
    challenge->textValueText = DialogFrame::Label("TextValueText", content->transform(), DialogFrame::kCentre,
                                                  {26.0f, 0.0f}, {280.0f, 90.0f}, 52);
    challenge->textValueText->color = P::gold;
    OfferDialogParts::LinkLanguage(box, challenge);
    // Stays last: parentContent and textValueText are assigned by now, whereas an earlier call
    // would run on a controller that is only partly wired.
    challenge->HandleFailLoad();
    return box;
}

GameObject* BuildPanelChallenge(Transform* parent) {
    GameObject* panel = UiKit::Panel("PanelChallenge", parent, {0.5f, 1.0f}, {0.0f, -320.0f}, {220.0f, 52.0f}, kPanelColor);
    UiKit::Icon("IconChallenge", panel->transform(), "flag", {0.0f, 0.5f}, {26.0f, 0.0f}, {34.0f, 34.0f}, P::header);
    GameObject* content = UiKit::Node("Content", panel->transform(), {0.5f, 0.5f}, {14.0f, 0.0f}, {180.0f, 44.0f});
    Text* letter = UiKit::Label("Text", content->transform(), {0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 44.0f}, 32);
    // The label is just 30 units wide, so wrapping is switched off to keep its text on one line.
    letter->wrap = false;
    panel->SetActive(false);
    return panel;
}

}  // namespace kv
