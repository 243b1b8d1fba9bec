/*
 * Builds the missions dialog and connects its widgets to a MissionsController. BuildMissionsBox
 * puts the controller on the owner, has OfferDialogParts::Frame fill the shared parts, then lets
 * Offer add the mission row to the well that Frame returns. The language link follows, and
 * HandleFailLoad is called last.
 */
#include "content/dialogs/MissionsDialog.h"

#include "content/dialogs/DialogFrame.h"
#include "content/dialogs/OfferDialogParts.h"
#include "content/ui/UiKit.h"
#include "meta/MissionsController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace kv {
namespace {
using P = DialogFrame::Palette;
constexpr float kTokenIcon = 64.0f;
constexpr float kRewardIcon = 54.0f;

void Offer(MissionsController* missions, Transform* well) {
    GameObject* content = UiKit::Root("ParentContent", well);
    // The whole row hangs from this one object, so it can be shown or hidden apart from the
    // no-mission text that Frame places in the same well.
    missions->parentContent = content;
    Transform* c = content->transform();
    missions->iconRequire = UiKit::Icon("IconRequire", c, "target", DialogFrame::kCentre, {-144.0f, 4.0f},
                                        {kTokenIcon, kTokenIcon}, Color(1.0f));
    missions->numRequire = DialogFrame::Label("NumRequire", c, DialogFrame::kCentre, {-68.0f, 0.0f}, {84.0f, 50.0f}, 32,
                                              Text::Anchor::MiddleLeft);
    DialogFrame::Icon("IconArrow", c, "play", DialogFrame::kCentre, {-8.0f, 0.0f}, 28.0f, P::header);
    missions->iconResult = UiKit::Icon("IconResult", c, "coin", DialogFrame::kCentre, {38.0f, 4.0f},
                                       {kRewardIcon, kRewardIcon}, P::gold);
    missions->numResult = DialogFrame::Label("NumResult", c, DialogFrame::kCentre, {122.0f, 0.0f}, {100.0f, 50.0f}, 30,
                                             Text::Anchor::MiddleLeft);
    missions->numResult->color = P::gold;
}

}  // namespace

GameObject* BuildMissionsBox(Transform* canvas, GameObject* owner) {
    GameObject* box = DialogFrame::Box("MissionsBox", canvas);
    auto* missions = owner->AddComponent<MissionsController>();
    Transform* well = OfferDialogParts::Frame(missions, box, P::green, "ButtonApplyMissions");
    Offer(missions, well);
    OfferDialogParts::LinkLanguage(box, missions);
    // Runs after Frame and Offer because they assign the controller's widgets; any earlier and
    // those fields would still be unset.
    missions->HandleFailLoad();
    return box;
}

}  // namespace kv
