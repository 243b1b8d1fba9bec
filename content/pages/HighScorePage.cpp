/*
 * Builds the hidden new-best page: a dimmed backdrop, a banner with the record, and an invisible
 * full-screen button that reports a tap to PageHighScore. The labels are stored in the
 * controller's fields.
 */
#include "content/pages/HighScorePage.h"

#include "content/pages/CountingLabel.h"
#include "content/ui/UiKit.h"
#include "online/PageHighScore.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace kv {
namespace {

using Palette = UiKit::Palette;
const Vector2 kScoresTop{0.5f, 1.0f}, kScoresCentre{0.5f, 0.5f}, kScoresBottom{0.5f, 0.0f};

void AddTapToContinue(GameObject* root, PageHighScore* page) {
    GameObject* tap = UiKit::Root("ButtonTapToContinue", root->transform());
    // Fully transparent, so it shows nothing but still gives the button a full-screen area to hit.
    tap->AddComponent<Image>()->color = Rgba(0, 0, 0, 0);
    Ref<PageHighScore> ref = page;
    tap->AddComponent<Button>()->AddListener([ref] {
        if (ref) ref->TapToContinue();
    });
}

}  // namespace

GameObject* BuildPageHighScore(Transform* parent) {
    GameObject* root = UiKit::Root("ContainHighScore", parent);
    root->SetActive(false);
    root->AddComponent<Image>()->color = Rgba(10, 16, 40, 150);
    Transform* r = root->transform();

    GameObject* controller = UiKit::Root("MainCamera", r);
    auto* page = controller->AddComponent<PageHighScore>();
    // The hero walks in from the left towards the middle of the stage, facing the camera.
    page->pointBeginHero = {-2.4f, 0.0f, 0.0f};
    page->pointShowHero = {0.0f, 0.0f, 0.0f};
    page->angleBeginHero = {0.0f, 130.0f, 0.0f};

    GameObject* banner = UiKit::Panel("PanelTitle", r, kScoresTop, {0.0f, -150.0f}, {420.0f, 190.0f}, Palette::card);
    UiKit::Icon("IconTrophy", banner->transform(), "trophy", kScoresTop, {0.0f, 6.0f}, {96.0f, 96.0f}, Palette::gold);
    page->textTitleHighScore =
        UiKit::Label("TextTitleHighScore", banner->transform(), kScoresCentre, {0.0f, 6.0f}, {380.0f, 48.0f}, 34);
    page->textTitleHighScore->color = Palette::gold;
    page->textHighScore = UiKit::Label("TextHighScore", banner->transform(), kScoresBottom, {0.0f, 42.0f}, {380.0f, 64.0f}, 56);
    // Comes after the label is made with its size of 56, because Attach records the current colour
    // and size as the ones to return to.
    CountingLabel::Attach(page->textHighScore.get());

    AddTapToContinue(root, page);
    GameObject* hint = UiKit::Panel("PanelTapToContinue", r, kScoresBottom, {0.0f, 90.0f}, {320.0f, 60.0f}, Palette::shadow);
    // The hint lies over the tap button; without this a tap on the hint itself would be stopped
    // here.
    hint->GetComponent<Image>()->raycastTarget = false;
    page->textTapToContinue = UiKit::Label("TextTapToContinue", hint->transform(), kScoresCentre, {0.0f, 0.0f}, {300.0f, 48.0f}, 28);
    return root;
}

}  // namespace kv
