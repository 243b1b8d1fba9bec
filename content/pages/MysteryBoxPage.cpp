/*
 * Builds the mystery box page as a tree of objects that stays inactive until some other code shows
 * it. A tap layer lies at the back, then come the reward's stage and the labels, and last an
 * inactive branch of templates for the box, its glow, its burst and the rewards. The finished
 * pieces go into fields of the page controller, which gets the taps through TapScene. The box and
 * the glow answer the same trigger, TriOpen, so their clips have to keep that name in common.
 */
#include "content/pages/MysteryBoxPage.h"

#include "content/ui/UiKit.h"
#include "meta/PageOpenMysteryBox.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "run/ItemBonusInformation.h"

namespace kv {
namespace {

using Palette = UiKit::Palette;
using P = AnimatorTrack::Property;
// Anchors are fractions of the parent with y growing upwards, so an offset from a top anchor has
// to be negative to move down into the page.
const Vector2 kBoxTop{0.5f, 1.0f}, kBoxTopLeft{0.0f, 1.0f}, kBoxTopRight{1.0f, 1.0f}, kBoxCentre{0.5f, 0.5f},
    kBoxBottom{0.5f, 0.0f};
const Vector2 kBoxStage{0.0f, 60.0f};  // the box, its glow and the reward share this spot
const Vector4 kFull(1.0f), kOpaque(1.0f), kClear(0.0f);

// Grows x and y alike and leaves the other two at 1: Scale(1.07f) gives {1.07, 1.07, 1, 1}.
Vector4 Scale(float s) { return {s, s, 1.0f, 1.0f}; }

// The box bobs gently until tapped; then it swells and fades as it bursts.
std::shared_ptr<const AnimatorController> BoxClips() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Idle";
    // Idle and IdleBack name each other as the next state, which makes the loop, and each starts
    // at the scale where the other ends. Changing 1.07 in one alone would make the box jump. A
    // full bob takes 0.6 + 0.6 = 1.2 seconds.
    c->states = {
        {"Idle", 0.6f, {{P::Scale, kFull, Scale(1.07f), Ease::InOutQuad}}, {}, "IdleBack", false},
        {"IdleBack", 0.6f, {{P::Scale, Scale(1.07f), kFull, Ease::InOutQuad}}, {}, "Idle", false},
        {"Open", 0.35f, {{P::Scale, kFull, Scale(1.5f), Ease::OutQuad}, {P::Alpha, kOpaque, kClear, Ease::InQuad}}, {}, "", false},
    };
    c->transitions = {{"", "TriOpen", "Open"}};
    return c;
}

// The glow breathes behind the box and flares wide when the reward appears.
std::shared_ptr<const AnimatorController> GlowClips() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Pulse";
    const Vector4 dim(0.55f), bright(0.9f);
    // Opened starts and ends at 1.45, the scale where Open finishes, so the glow rests at its
    // flared size. Ease::OutBack shoots a little past 1.45 before it settles there.
    c->states = {
        {"Pulse", 0.8f, {{P::Scale, Scale(0.9f), Scale(1.05f), Ease::InOutQuad}, {P::Alpha, dim, bright, Ease::InOutQuad}}, {}, "PulseBack", false},
        {"PulseBack", 0.8f, {{P::Scale, Scale(1.05f), Scale(0.9f), Ease::InOutQuad}, {P::Alpha, bright, dim, Ease::InOutQuad}}, {}, "Pulse", false},
        {"Open", 0.4f, {{P::Scale, Scale(1.0f), Scale(1.45f), Ease::OutBack}, {P::Alpha, dim, kOpaque, Ease::OutQuad}}, {}, "Opened", false},
        {"Opened", 0.0f, {{P::Scale, Scale(1.45f), Scale(1.45f), Ease::Linear}}, {}, "", false},
    };
    c->transitions = {{"", "TriOpen", "Open"}};
    return c;
}

// The burst spreads out and fades, then hides itself.
std::shared_ptr<const AnimatorController> BurstClips() {
    auto c = std::make_shared<AnimatorController>();
    c->defaultState = "Burst";
    // On the 340-unit burst this runs from 340 * 0.3 = 102 to 340 * 1.7 = 578 units across. The
    // closing true, which is false in the box and glow states, is what hides the object at the
    // end.
    c->states = {
        {"Burst", 0.6f, {{P::Scale, Scale(0.3f), Scale(1.7f), Ease::OutCubic}, {P::Alpha, kOpaque, kClear, Ease::InQuad}}, {}, "", true},
    };
    return c;
}

// One group on the top object covers its whole picture; with blocksRaycasts off, taps go through
// to the full-page button behind.
void Animate(GameObject* object, std::shared_ptr<const AnimatorController> clips) {
    object->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    object->AddComponent<Animator>()->controller = std::move(clips);
}

GameObject* BoxTemplate(Transform* templates) {
    GameObject* box = UiKit::Node("MysteryBox", templates, kBoxCentre, kBoxStage, {190.0f, 190.0f});
    // The shadow is the first child so that the parcel is drawn over it. The clips act on the
    // parent, so it swells and fades along with the parcel.
    UiKit::Icon("Shadow", box->transform(), "glow", kBoxBottom, {0.0f, 4.0f}, {170.0f, 40.0f}, Rgba(0, 0, 0, 150));
    UiKit::Icon("Body", box->transform(), "gift", kBoxCentre, {0.0f, 0.0f}, {180.0f, 180.0f}, Rgba(196, 98, 236));
    // A lighter face on top gives the parcel some depth.
    UiKit::Icon("Shine", box->transform(), "gift", kBoxCentre, {-4.0f, 4.0f}, {168.0f, 168.0f}, Rgba(236, 170, 255, 110));
    Animate(box, BoxClips());
    return box;
}

GameObject* GlowTemplate(Transform* templates) {
    // Uses kBoxStage like the box and the burst, so the three share one centre; to move them,
    // change the constant.
    GameObject* glow = UiKit::Node("EffectAura", templates, kBoxCentre, kBoxStage, {360.0f, 360.0f});
    UiKit::Icon("Light", glow->transform(), "glow", kBoxCentre, {0.0f, 0.0f}, {360.0f, 360.0f}, Rgba(255, 214, 90));
    UiKit::Icon("Rays", glow->transform(), "burst", kBoxCentre, {0.0f, 0.0f}, {300.0f, 300.0f}, Rgba(255, 240, 170, 70));
    Animate(glow, GlowClips());
    return glow;
}

GameObject* BurstTemplate(Transform* templates) {
    GameObject* burst = UiKit::Node("EffectExplosion", templates, kBoxCentre, kBoxStage, {340.0f, 340.0f});
    UiKit::Icon("Rays", burst->transform(), "burst", kBoxCentre, {0.0f, 0.0f}, {340.0f, 340.0f}, Rgba(255, 250, 220));
    UiKit::Icon("Sparks", burst->transform(), "burst", kBoxCentre, {0.0f, 0.0f}, {220.0f, 220.0f}, Rgba(255, 200, 60));
    Animate(burst, BurstClips());
    return burst;
}

// One reward display: the reward's picture on a disc, with the range its amount is drawn from.
// Coins pay the most often and are rounded to hundreds; keys, boards, head starts and boosters
// come one to a few at a time.
struct Reward {
    const char* name;
    const char* icon;
    Color tint;
    Vector2 range;
};
// The order matters: an entry's place becomes its code in RewardTemplate, so coins are 0, keys 1
// and score boosters 4. A new reward belongs at the end, or the codes after it shift.
const Reward kRewards[] = {
    {"BonusCoin", "coin", Rgba(255, 196, 38), {100.0f, 1500.0f}},
    {"BonusKey", "key", Rgba(46, 134, 222), {1.0f, 3.0f}},
    {"BonusHoverboard", "board", Rgba(76, 200, 110), {1.0f, 3.0f}},
    {"BonusHeadStart", "bike", Rgba(235, 72, 92), {1.0f, 2.0f}},
    {"BonusScoreBooster", "x2", Rgba(255, 150, 40), {1.0f, 2.0f}},
};

// Has no offset of its own, unlike the other templates, because the stage ContainItemBonus already
// stands at kBoxStage; a display put there with that offset would be shifted twice.
GameObject* RewardTemplate(const Reward& reward, int kind, Transform* templates) {
    GameObject* shown = UiKit::Node(reward.name, templates, kBoxCentre, {0.0f, 0.0f}, {170.0f, 170.0f});
    GameObject* disc = UiKit::Panel("Disc", shown->transform(), kBoxCentre, {0.0f, 0.0f}, {150.0f, 150.0f}, reward.tint);
    disc->GetComponent<Image>()->raycastTarget = false;
    UiKit::Icon("Icon", disc->transform(), reward.icon, kBoxCentre, {0.0f, 0.0f}, {104.0f, 104.0f}, Palette::ink);
    auto* info = shown->AddComponent<ItemBonusInformation>();
    info->codeItem = kind;
    info->indexInfo = kind;
    info->valueItem = reward.range;
    return shown;
}

void BuildLabels(PageOpenMysteryBox* page, Transform* r) {
    page->textKey = UiKit::Counter("CounterKey", r, "key", Palette::gold, kBoxTopLeft, {76.0f, -40.0f});
    page->textCoin = UiKit::Counter("CounterCoin", r, "coin", Palette::gold, kBoxTopRight, {-76.0f, -40.0f});
    page->textBox = UiKit::Counter("CounterBox", r, "gift", Rgba(214, 150, 255), kBoxTop, {0.0f, -40.0f});
    // The counter's background is the parent of the text that UiKit::Counter returns, so the image
    // to change is one step up. Left on, it would swallow taps meant for the button behind.
    for (Text* value : {page->textKey.get(), page->textCoin.get(), page->textBox.get()})
        value->gameObject()->transform()->parent()->gameObject()->GetComponent<Image>()->raycastTarget = false;

    GameObject* card = UiKit::Panel("PanelReward", r, kBoxBottom, {0.0f, 214.0f}, {440.0f, 150.0f}, Palette::card);
    card->GetComponent<Image>()->raycastTarget = false;
    page->textTitleItem = UiKit::Label("TextTitleItem", card->transform(), kBoxTop, {0.0f, -34.0f}, {410.0f, 48.0f}, 34);
    page->textTitleItem->color = Palette::gold;
    page->textTitleItem->wrap = false;
    page->textTitleItem->minSize = 14;
    page->textNoteItem = UiKit::Label("TextNoteItem", card->transform(), kBoxBottom, {0.0f, 44.0f}, {410.0f, 70.0f}, 22);
    page->textNoteItem->minSize = 11;

    GameObject* hint = UiKit::Panel("PanelStatus", r, kBoxBottom, {0.0f, 84.0f}, {340.0f, 62.0f}, Palette::shadow);
    hint->GetComponent<Image>()->raycastTarget = false;
    page->textStatus = UiKit::Label("TextStatus", hint->transform(), kBoxCentre, {0.0f, 0.0f}, {320.0f, 50.0f}, 30);
    page->textStatus->wrap = false;
    page->textStatus->minSize = 12;
}

}  // namespace

// Returns the root still inactive, so the caller has to activate it. The controller is added early
// because the later steps write into its fields.
GameObject* BuildPageOpenMysteryBox(Transform* parent) {
    GameObject* root = UiKit::Root("ContainOpenBox", parent);
    root->SetActive(false);
    root->AddComponent<Image>()->color = Rgba(22, 14, 52, 242);
    Transform* r = root->transform();

    GameObject* controller = UiKit::Root("MainCamera", r);
    auto* page = controller->AddComponent<PageOpenMysteryBox>();

    // Under everything else, so the counters and labels stay readable; nothing above takes taps.
    GameObject* tap = UiKit::Root("ButtonTapBox", r);
    // Fully transparent, yet needed: it is the graphic that receives taps over the whole page.
    tap->AddComponent<Image>()->color = Rgba(0, 0, 0, 0);
    // The listener tests this Ref at each tap, so a tap after the controller is gone does nothing.
    Ref<PageOpenMysteryBox> ref = page;
    Button* button = tap->AddComponent<Button>();
    button->targetGraphic = tap->GetComponent<Image>();
    button->AddListener([ref] {
        if (ref) ref->TapScene();
    });

    GameObject* stage = UiKit::Node("ContainItemBonus", r, kBoxCentre, kBoxStage, {170.0f, 170.0f});
    stage->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    stage->AddComponent<Animator>()->controller = AnimatorController::DialogPop();
    page->containItemBonus = stage;
    BuildLabels(page, r);

    GameObject* templates = UiKit::Root("Templates", r);
    // Only the parent is switched off; the templates keep their own active state and are hidden
    // through it.
    templates->SetActive(false);
    Transform* t = templates->transform();
    page->mysteryBox = BoxTemplate(t);
    page->effectAura = GlowTemplate(t);
    page->effectExplosion = BurstTemplate(t);
    int kind = 0;
    // kind rises with the list, so listItemBonus[i] is the display whose codeItem is i.
    for (const Reward& reward : kRewards) page->listItemBonus.push_back(RewardTemplate(reward, kind++, t));
    return root;
}

}  // namespace kv
