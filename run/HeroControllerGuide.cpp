// The tutorial hints the hero's swipes advance, and the hoverboard tap that ends them.
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Text.h"
#include "run/HeroController.h"
#include "run/PageMainGame.h"
#include "run/TrackTuning.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {

namespace {

// stepGuide holds the last step done. The down swipe brings up the hoverboard hint, and UseSkis
// then waits for this value before it finishes the guide step.
constexpr int kStepUseSkis = 4;
constexpr int kStepDone = 5;

const std::string& GuideLocalized(const std::vector<std::string>& texts) {
    static const std::string empty;
    // A negative language index turns into a huge unsigned number, so the one range test below
    // catches it too. The empty text is static because a reference to it is returned.
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < texts.size() ? texts[index] : empty;
}

}  // namespace

bool HeroController::GuideRunning() const { return Modules::gameGuide == "YES"; }

// Each step waits for its own swipe; other swipes are carried out without advancing it.
void HeroController::AdvanceGuide(int swipe) {
    // Swipe 3, for example, counts only while stepGuide is 2. Each case then shows the hint for
    // the step after it, which is why the left swipe brings up the text for right.
    if (!GuideRunning() || Modules::stepGuide != swipe - 1) return;
    switch (swipe) {
        case TrackTuning::kSwipeLeft: ShowGuide(GuideLocalized(AllLanguages::playSwipeRight), 180.0f, true); break;
        case TrackTuning::kSwipeRight: ShowGuide(GuideLocalized(AllLanguages::playSwipeUp), 270.0f, true); break;
        case TrackTuning::kSwipeUp: ShowGuide(GuideLocalized(AllLanguages::playSwipeDown), 90.0f, true); break;
        case TrackTuning::kSwipeDown: ShowGuide(GuideLocalized(AllLanguages::playUseHoverboard), 0.0f, false); break;
        default: return;
    }
    Modules::stepGuide = swipe;
}

void HeroController::ShowGuide(const std::string& text, float arrowAngle, bool showArrow) {
    GameObject* panel = Modules::panelGameGuide.get();
    // Without a panel nothing is drawn, but AdvanceGuide still records the step.
    if (!panel) return;
    if (Transform* label = panel->transform()->Find("TextGuide"))
        if (auto* t = label->gameObject()->GetComponent<Text>()) t->text = text;
    if (Transform* arrow = panel->transform()->Find("ArrowGuide")) {
        arrow->gameObject()->SetActive(showArrow);
        if (showArrow) arrow->SetLocalEulerAngles({0.0f, 0.0f, arrowAngle});
    }
}

void HeroController::UseSkis() {
    if (onlyShowMenu > 0 || !CanCallSkis()) return;
    // FinishGuideStep sets the step to 5, so the same tap passes the next test and calls the
    // board. At an earlier step the tap is swallowed. CanCallSkis comes first, so a tap that
    // cannot bring a board does not finish the step.
    if (GuideRunning() && Modules::stepGuide == kStepUseSkis) FinishGuideStep();
    if (GuideRunning() && Modules::stepGuide != kStepDone) return;
    CallSkis();
}

// With a head start in stock the tutorial goes on to the hoverbike; without one it ends here.
void HeroController::FinishGuideStep() {
    Modules::stepGuide = kStepDone;
    GameObject* panel = Modules::panelGameGuide.get();
    if (Modules::totalHeadStart >= 1) {
        Modules::SetAllowHoverbike(true);
        ShowGuide(GuideLocalized(AllLanguages::playUseHoverbike), 0.0f, false);
        if (Transform* icon = panel ? panel->transform()->Find("IconItemBuy") : nullptr)
            icon->gameObject()->SetActive(true);
        return;
    }
    ShowGuide(GuideLocalized(AllLanguages::playBeginMove), 0.0f, false);
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
    // The last hint stays for a second before the panel goes and the missions are shown.
    Invoke("RemoveGuide", 1.0f);
}

void HeroController::RemoveGuide() {
    if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
    GameObject* camera = MainCameraObject();
    if (auto* page = camera ? camera->GetComponent<PageMainGame>() : nullptr) page->ShowMissionsChallenge();
}

}  // namespace kv
