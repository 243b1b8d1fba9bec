/*
 * Builds the whole game scene, normal or tournament, around one `PageMainGame` that lives on the
 * camera object. Each builder creates a part of the screen and stores its objects in fields of the
 * page, which can then use them without a search. Control comes back through button and touch
 * callbacks that hold a handle to the page. The order matters: the recorder copies what the run
 * display stored, some dialogs take others as arguments, and labels are bound once their dialogs
 * exist. The camera object is activated last, so the page wakes with its fields filled.
 */
#include "content/scenes/MainGameScene.h"
#include "ads/Recorder.h"

#include "content/scenes/GameSceneAccount.h"

#include "content/pages/AchievementPage.h"
#include "content/dialogs/ChallengeDialog.h"
#include "content/dialogs/CooldownDialogs.h"
#include "content/dialogs/MissionsDialog.h"
#include "content/dialogs/OnlineDialogs.h"
#include "content/dialogs/PauseDialog.h"
#include "content/dialogs/RateDialog.h"
#include "content/dialogs/SaveMeDialog.h"
#include "content/dialogs/SettingsDialog.h"
#include "content/dialogs/ShareVideoDialog.h"
#include "content/pages/HeroPage.h"
#include "content/pages/HighScorePage.h"
#include "content/pages/MysteryBoxPage.h"
#include "content/pages/ShopPage.h"
#include "content/scenes/LanguageListBox.h"
#include "content/scenes/MainGameWorld.h"
#include "content/ui/LiveCounter.h"
#include "content/ui/UiKit.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TouchArea.h"
#include "meta/ButtonStatus.h"
#include "meta/CallAniRandom.h"
#include "meta/MessagePauseGame.h"
#include "meta/MessageSetting.h"
#include "run/AutoScaleUILabel.h"
#include "run/ButtonItemBuy.h"
#include "run/CheckActiveMain.h"
#include "run/DeactiveMessageBox.h"
#include "run/PanelShowUseItem.h"
#include "run/PageMainGame.h"
#include "state/Modules.h"

namespace kv {
namespace {

using MainGamePalette = UiKit::Palette;
// Anchors are fractions of the parent with (0, 0) at the bottom left, and positions are offsets
// from them: at kTopRight, {-36, -40} lies 36 units left of the corner and 40 below it.
const Vector2 kTop{0.5f, 1.0f}, kTopLeft{0.0f, 1.0f}, kTopRight{1.0f, 1.0f}, kMainGameCentre{0.5f, 0.5f},
    kBottom{0.5f, 0.0f}, kBottomRight{1.0f, 0.0f}, kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};

// A page action bound to the page through a handle, so a destroyed page is never touched.
std::function<void()> Call(PageMainGame* page, void (PageMainGame::*action)()) {
    Ref<PageMainGame> ref = page;
    return [ref, action] {
        if (ref) (ref.get()->*action)();
    };
}

// The button must have a child named "Text" that holds the label, as those from UiKit::IconButton
// do here, even where just the icon is wanted and the caption gets switched off.
Text* Caption(Button* button) { return button->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>(); }

// Short labels keep their size; long ones (and longer languages) shrink to fit the button.
Text* FitCaption(Text* caption) {
    // The present font size becomes the upper limit, so it has to be set before the call. Wrapping
    // is off so that a long caption shrinks, down to 9, and does not break into a second line.
    caption->bestFit = true;
    caption->wrap = false;
    caption->maxSize = caption->fontSize;
    caption->minSize = 9;
    return caption;
}

// A dark pill with an icon on the left and its number beside it, starting at "0".
Text* CounterPill(const char* name, Transform* parent, const char* icon, const Color& tint, const Vector2& anchor,
                  const Vector2& position) {
    // The icon, centred at 25 and 34 wide, covers 8 to 42, and the number 48 to 116 of the 120
    // units. The number is returned, not the pill, because it is what gets updated; PillOf climbs
    // back to the pill.
    GameObject* pill = UiKit::Panel(name, parent, anchor, position, {120.0f, 46.0f}, MainGamePalette::shadow);
    UiKit::Icon("Icon", pill->transform(), icon, kLeft, {25.0f, 0.0f}, {34.0f, 34.0f}, tint);
    Text* value = UiKit::Label("Value", pill->transform(), kLeft, {82.0f, 0.0f}, {68.0f, 38.0f}, 26,
                               Text::Anchor::MiddleLeft);
    value->text = "0";
    return value;
}

Transform* PillOf(Text* value) { return value->gameObject()->transform()->parent(); }

// A menu counter shows the saved total from its first frame (the store is read before this scene
// is built) and follows it after every change.
void ShowSavedTotal(Text* value, std::function<int()> total) {
    // The total is read before the function is moved into the counter, since a moved-from function
    // can no longer be relied on to hold anything.
    value->text = std::to_string(total());
    value->gameObject()->AddComponent<LiveCounter>()->source = std::move(total);
}

// A counter pill at the screen's right edge that widens to the left as its number gets longer.
void GrowLeftWithText(Text* value) {
    constexpr float kWidthPerDigit = 15.0f;
    auto* pill = PillOf(value)->gameObject()->GetComponent<RectTransform>();
    // The pivot goes to the right edge and the position makes up for it, so the pill stays where
    // it is: with a centred pivot and a width of 120, x = -70 becomes -70 + 0.5 * 120 = -10. The
    // shift needs the old pivot, so it comes before the pivot is changed.
    pill->anchoredPosition.x += (1.0f - pill->pivot.x) * pill->sizeDelta.x;
    pill->pivot.x = 1.0f;
    auto* grow = pill->gameObject()->AddComponent<AutoScaleUILabel>();
    grow->background = pill;
    grow->myText = value;
    grow->widthPerUnit = kWidthPerDigit;
    // The part of the width that does not depend on the digits: 120 - 15 * 1 = 105 for "0", so
    // that three digits come to 105 + 45 = 150. The text must be set by now, because its length is
    // used.
    grow->widthStart = pill->sizeDelta.x - kWidthPerDigit * static_cast<float>(value->text.size());
}

// Makes the whole pill clickable, not just the number, with its background as the button's
// graphic. The value must come from CounterPill, whose panel brings the Image.
void AddClick(Text* value, std::function<void()> click) {
    GameObject* pill = PillOf(value)->gameObject();
    Button* button = pill->AddComponent<Button>();
    button->targetGraphic = pill->GetComponent<Image>();
    button->AddListener(std::move(click));
}

// Searches the dialog at any depth. A missing dialog or label gives null and no error, so the page
// field it is meant for simply stays empty.
Text* LabelIn(const Ref<GameObject>& dialog, const char* name) {
    Transform* found = dialog ? dialog->transform()->FindDeep(name) : nullptr;
    return found ? found->gameObject()->GetComponent<Text>() : nullptr;
}

// Finds a scene root whether or not it is active.
GameObject* RootNamed(std::string_view name) {
    // The first root with this name wins; null when there is none.
    for (GameObject* root : Engine::Current().Roots())
        if (root->name() == name) return root;
    return nullptr;
}

// Returns its argument, so that a part can be hidden in the same expression that builds and stores
// it.
GameObject* Hidden(GameObject* go) {
    go->SetActive(false);
    return go;
}

// The page reads swipes in screen pixels with y up, as touches arrive.
Vector2 SwipePoint(const PointerEvent& e) { return e.screenPosition; }

// A power-up timer as the run screen clones it into its stacks: the power-up's icon, the bar that
// runs down ("RunTime") and a count ("Number", the boards left).
GameObject* TimerPanel(const char* name, Transform* parent, const Vector2& anchor, const Vector2& position) {
    // The bar is 108 units long inside a track of 112, which leaves a rim of 2 at both ends;
    // filled to one half it would draw 54 units.
    GameObject* panel = UiKit::Panel(name, parent, anchor, position, {176.0f, 50.0f}, MainGamePalette::shadow);
    Transform* t = panel->transform();
    UiKit::Icon("Icon", t, "rocket", kLeft, {28.0f, 0.0f}, {38.0f, 38.0f}, MainGamePalette::ink);
    UiKit::Panel("Track", t, kLeft, {108.0f, 0.0f}, {112.0f, 16.0f}, Rgba(0, 0, 0, 130));
    Image* bar = UiKit::Node("RunTime", t, kLeft, {108.0f, 0.0f}, {108.0f, 12.0f})->AddComponent<Image>();
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->color = MainGamePalette::gold;
    UiKit::Label("Number", t, kTopLeft, {46.0f, -38.0f}, {28.0f, 22.0f}, 18);
    panel->AddComponent<PanelShowUseItem>();
    return Hidden(panel);
}

GameObject* ProgressPill(const char* name, const char* icon, const char* textName, Transform* parent,
                         const Vector2& position) {
    GameObject* pill = UiKit::Panel(name, parent, kTop, position, {220.0f, 52.0f}, MainGamePalette::shadow);
    // Skips the four letters of "Text": "TextMissions" gives "IconMissions". The name passed in
    // has to start with that prefix.
    UiKit::Icon(std::string("Icon") + (textName + 4), pill->transform(), icon, kLeft, {30.0f, 0.0f}, {38.0f, 38.0f},
                MainGamePalette::gold);
    // Node and label carry the same name and the Text component is on the inner one, so code that
    // finds the outer node has to go one level down.
    GameObject* outer = UiKit::Node(textName, pill->transform(), kMainGameCentre, {20.0f, 0.0f}, {150.0f, 44.0f});
    UiKit::Label(textName, outer->transform(), kMainGameCentre, {0.0f, 0.0f}, {150.0f, 44.0f}, 24);
    return Hidden(pill);
}

// A label that swells and settles at random moments while the menu shows it, to draw the eye.
void NudgeNowAndThen(GameObject* label) {
    using P = AnimatorTrack::Property;
    // Built on the first call and shared by all labels passed in. "TriPlay" starts Swell, which
    // leads on to Settle and then back to Idle, 0.16 + 0.28 = 0.44 in all. Along that path each
    // state begins at the scale where the last one ended, so the label does not jump.
    static const std::shared_ptr<const AnimatorController> nudge = [] {
        const Vector4 rest(1.0f), big(1.12f, 1.12f, 1.0f, 1.0f);
        auto c = std::make_shared<AnimatorController>();
        c->defaultState = "Idle";
        c->states = {{"Idle", 0.0f, {{P::Scale, rest, rest, Ease::Linear}}, {}, "", false},
                     {"Swell", 0.16f, {{P::Scale, rest, big, Ease::OutQuad}}, {}, "Settle", false},
                     {"Settle", 0.28f, {{P::Scale, big, rest, Ease::OutBack}}, {}, "Idle", false}};
        c->transitions = {{"", "TriPlay", "Swell"}};
        return c;
    }();
    auto* animator = label->AddComponent<Animator>();
    animator->controller = nudge;
    auto* random = label->AddComponent<CallAniRandom>();
    random->myAnimator = animator;
    random->timeRandom = {2.0f, 5.0f};
}

// Record (start, pause, resume) and stop, under the pause button; the record icon's tint tells
// the state.
void BuildRecordButtons(PageMainGame* page, Transform* run) {
    // The column keeps a step of 68 units, -44 for pause, -112 for record and -180 for stop, so
    // buttons of 60 leave gaps of 8.
    Button* record = UiKit::IconButton("ButtonRecord", run, "record", kTopLeft, {40.0f, -112.0f}, {60.0f, 60.0f},
                                       MainGamePalette::shadow, Call(page, &PageMainGame::ButtonRecord));
    Caption(record)->gameObject()->SetActive(false);
    // Kept on the page, whose later steps need it: the tint follows the recording, and
    // BuildRecorder passes the same icon to the recorder.
    page->imgRecordIcon = record->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
    page->imgRecordIcon->color = page->colorRecordStop;
    Button* stop = UiKit::IconButton("ButtonStopRecord", run, "stop", kTopLeft, {40.0f, -180.0f}, {60.0f, 60.0f},
                                     MainGamePalette::shadow, Call(page, &PageMainGame::ButtonStopRecord));
    Caption(stop)->gameObject()->SetActive(false);
}

// The recorder, with the line that tells the player a recording stopped by itself.
void BuildRecorder(PageMainGame* page, Transform* canvas) {
    // Has to run after BuildRun, which sets the record icon copied below; before that the field is
    // still empty. The text is a child of the notice panel, so hiding the panel hides both.
    auto* recorder = GameObject::Create("Recorder")->AddComponent<Recorder>();
    GameObject* notice = UiKit::Panel("PanelVideoStopped", canvas, kTop, {0.0f, -250.0f}, {420.0f, 64.0f}, MainGamePalette::shadow);
    recorder->textNotice = UiKit::Label("TextVideoStopped", notice->transform(), kMainGameCentre, {0.0f, 0.0f}, {400.0f, 56.0f}, 20);
    recorder->panelNotice = Hidden(notice);
    recorder->recordIcon = page->imgRecordIcon;
    recorder->idleTint = page->colorRecordStop;
}

// The pause and Save Me dialogs hand their share button to the page, which shares the video.
void WireShareVideoButtons(PageMainGame* page) {
    // Both dialogs must be on the page by now. One that is missing, or has no such button, is
    // passed over.
    for (const Ref<GameObject>& dialog : {page->mesPauseGame, page->mesSaveMeBox}) {
        Transform* found = dialog ? dialog->transform()->FindDeep("ButtonShareVideo") : nullptr;
        if (!found) continue;
        Ref<PageMainGame> target(page);
        Ref<GameObject> button(found->gameObject());
        found->gameObject()->GetComponent<Button>()->AddListener([target, button] {
            // The page gets the very button that was pressed, so it can tell the two dialogs
            // apart.
            if (target) target->ButtonUploadVideo(button.get());
        });
    }
}

}  // namespace

void MainGameScene::Build(bool tournament) {
    GameObject* cameraObject = MainGameWorld::BuildCamera();
    auto* page = cameraObject->GetComponent<PageMainGame>();
    page->_isTournament = tournament;
    MainGameWorld::BuildTemplates(page);
    MainGameWorld::BuildHeroEffects(page);

    Transform* canvas = UiKit::Canvas("CanvasMainGame", 0)->transform();
    GameObject* main = UiKit::Root("ContainMainGame", canvas);
    main->AddComponent<CheckActiveMain>();
    page->containMainGame = main;
    BuildMenu(page, main->transform());
    BuildRun(page, main->transform());
    BuildPages(page, canvas);
    // A canvas of its own with order 10 against 0 keeps the dialogs above the menu, the run
    // display and the pages, whatever is added to the main canvas later.
    BuildDialogs(page, UiKit::Canvas("CanvasDialogs", 10)->transform());
    BuildTemplates(page, canvas);
    BuildRecorder(page, canvas);
    GameSceneAccount::Attach(page, canvas, tournament);
    OnlineDialogs::BuildResultScreen(page, canvas);
    OnlineDialogs::BuildNetworkManager(page);
    // The page must not start before this line: its fields would still be partly empty.
    cameraObject->SetActive(true);
}

void MainGameScene::BuildMenu(PageMainGame* page, Transform* parent) {
    GameObject* menu = UiKit::Root("ContainUIMenu", parent);
    page->containUIMenu = menu;
    Transform* m = menu->transform();

    // Tapping anywhere in the middle of the screen starts the run.
    Ref<PageMainGame> ref = page;
    // Built first, so that the buttons added after it lie above and take their own taps. The image
    // has alpha 0: it is not seen, but gives the area a surface to hit.
    GameObject* tap = UiKit::Node("ButtonTapToPlay", m, kMainGameCentre, {0.0f, -20.0f}, {480.0f, 520.0f});
    tap->AddComponent<Image>()->color = Rgba(255, 255, 255, 0);
    Button* tapButton = tap->AddComponent<Button>();
    tapButton->AddListener([ref] {
        // A tap counts while the game is in the menu state; one that arrives in another state, or
        // after the page is gone, is dropped.
        if (ref && Modules::statusGame == StatusGame::menu) ref->ClickPlayGame(true);
    });
    // Below the hero and above the menu buttons, so it never covers either.
    page->textTapToPlay = UiKit::Label("TextTapToPlay", tap->transform(), kBottom, {0.0f, 34.0f}, {420.0f, 56.0f}, 40);
    NudgeNowAndThen(page->textTapToPlay->gameObject());
    UiKit::Label("TextGameName", m, kTop, {0.0f, -120.0f}, {440.0f, 80.0f}, 56)->text = "KARVOLIN";

    Text* skis = CounterPill("ButtonSkisMenu", m, "board", MainGamePalette::green, kTopLeft, {70.0f, -40.0f});
    AddClick(skis, Call(page, &PageMainGame::ButtonSkisMenuClick));
    page->textSkis = skis;
    ShowSavedTotal(skis, [] { return Modules::totalSkis; });
    page->parentSkis = UiKit::Node("ParentSkis", PillOf(skis), kMainGameCentre, {0.0f, -40.0f}, {80.0f, 30.0f});
    Text* keys = CounterPill("ButtonKeyMenu", m, "key", MainGamePalette::gold, kTopLeft, {200.0f, -40.0f});
    AddClick(keys, Call(page, &PageMainGame::ButtonKeyMenuClick));
    page->textKey = keys;
    ShowSavedTotal(keys, [] { return Modules::totalKey; });
    page->parentKey = UiKit::Node("ParentKey", PillOf(keys), kMainGameCentre, {0.0f, -40.0f}, {80.0f, 30.0f});
    // Not clickable, unlike the two pills before it. Centred at -130 it ends at -70, 8 units short
    // of the gear button, which starts at -62.
    Text* coins = CounterPill("CounterCoins", m, "coin", MainGamePalette::gold, kTopRight, {-130.0f, -40.0f});
    ShowSavedTotal(coins, [] { return Modules::totalCoin; });
    UiKit::IconButton("ButtonSetting", m, "gear", kTopRight, {-36.0f, -40.0f}, {52.0f, 52.0f}, MainGamePalette::shadow,
                      Call(page, &PageMainGame::ButtonSettingClick));

    // A row holds all that a menu button needs; the member pointers say which page method it calls
    // and which page field receives its caption.
    struct Entry { const char* name; const char* icon; void (PageMainGame::*click)(); Ref<Text> PageMainGame::*label; Color color; };
    const Entry row[] = {
        {"ButtonMissions", "target", &PageMainGame::ButtonMissionsClick, &PageMainGame::textButMission, MainGamePalette::green},
        {"ButtonChallenge", "flag", &PageMainGame::ButtonChallengeClick, &PageMainGame::textButChallenge, MainGamePalette::accent},
        {"ButtonRanking", "trophy", &PageMainGame::ButtonRankingClick, &PageMainGame::textButTopRun, MainGamePalette::menu},
        {"ButtonHero", "hero", &PageMainGame::ButtonHeroClick, &PageMainGame::textButHero, MainGamePalette::menu},
        {"ButtonShop", "cart", &PageMainGame::ButtonShopClick, &PageMainGame::textButShop, MainGamePalette::menu},
        {"ButtonOnline", "globe", &PageMainGame::ButtonOnlineClick, &PageMainGame::textButOnline, MainGamePalette::play},
    };
    // Six buttons from -200 to 200 in steps of 80 are centred on the screen and, at 76 wide, leave
    // gaps of 4. A seventh would need another start or step to stay centred.
    float x = -200.0f;
    for (const Entry& e : row) {
        Button* b = UiKit::IconButton(e.name, m, e.icon, kBottom, {x, 64.0f}, {76.0f, 92.0f}, e.color, Call(page, e.click));
        // The page keeps the caption so that its text can change with the language; being fitted,
        // a longer word shrinks to the button.
        page->*e.label = FitCaption(Caption(b));
        x += 80.0f;
    }
}

void MainGameScene::BuildRun(PageMainGame* page, Transform* parent) {
    GameObject* run = UiKit::Root("ContainUIPlay", parent);
    page->containUIPlay = run;
    Transform* r = run->transform();

    // The first child, so the buttons built after it lie above and get their own touches, while
    // the rest of the screen falls through to this one.
    GameObject* touch = UiKit::Root("TouchArea", r);
    touch->AddComponent<Image>()->color = Rgba(255, 255, 255, 0);
    auto* area = touch->AddComponent<TouchArea>();
    Ref<PageMainGame> ref = page;
    // Down, held and up together make one swipe; the first two pass on a point, and up just ends
    // it.
    area->onDown = [ref](const PointerEvent& e) { if (ref) ref->InputButtonDown(SwipePoint(e)); };
    area->onHeld = [ref](const PointerEvent& e) { if (ref) ref->InputButtonStay(SwipePoint(e)); };
    area->onUp = [ref](const PointerEvent&) { if (ref) ref->InputButtonUp(); };

    GameObject* score = UiKit::Panel("PanelScore", r, kTopRight, {-100.0f, -44.0f}, {180.0f, 56.0f}, MainGamePalette::shadow);
    page->textScorePlay = UiKit::Label("TextScorePlay", score->transform(), kMainGameCentre, {0.0f, 0.0f}, {168.0f, 48.0f}, 34,
                                       Text::Anchor::MiddleRight);
    page->textScorePlay->text = "0";
    page->textCoinPlay = CounterPill("CounterCoinPlay", r, "coin", MainGamePalette::gold, kTopRight, {-70.0f, -104.0f});
    // Must follow CounterPill, which sets the text to "0", because the base width is worked out
    // from the text's length.
    GrowLeftWithText(page->textCoinPlay.get());
    GameObject* multiplier = UiKit::Panel("PanelXPoint", r, kTopRight, {-218.0f, -44.0f}, {60.0f, 56.0f}, MainGamePalette::play);
    page->textXPointPlay = UiKit::Label("TextXPointPlay", multiplier->transform(), kMainGameCentre, {0.0f, 0.0f}, {56.0f, 48.0f}, 28);
    page->textXPointPlay->text = "x1";

    Button* pause = UiKit::IconButton("ButtonPause", r, "pause", kTopLeft, {40.0f, -44.0f}, {60.0f, 60.0f},
                                      MainGamePalette::shadow, Call(page, &PageMainGame::ButtonPauseGameClick));
    Caption(pause)->gameObject()->SetActive(false);
    // Greyed out while an online race runs: the page calls "Disable" and "Enable" on it.
    auto* pauseLook = pause->gameObject()->AddComponent<ButtonStatus>();
    // The enabled background is the colour the button was built with, so "Enable" after "Disable"
    // brings back its first look.
    pauseLook->myBackground = pause->gameObject()->GetComponent<Image>();
    pauseLook->myIcon = pause->gameObject()->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
    pauseLook->enableColorBackground = MainGamePalette::shadow;
    pauseLook->disableColorBackground = Rgba(60, 64, 78, 150);
    pauseLook->enableColorText = MainGamePalette::ink;
    pauseLook->disableColorText = Rgba(150, 150, 160, 200);
    page->buttonPause = pause->gameObject();
    BuildRecordButtons(page, r);

    page->containButtonBuy = UiKit::Node("ContainButtonBuy", r, kBottomRight, {-60.0f, 120.0f}, {100.0f, 100.0f});
    GameObject* items = UiKit::Root("ContainMesItems", r);
    page->containMesItems = items;
    page->containEffectAddPoint = UiKit::Root("ContainEffectAddPoint", r);

    // The best-score marker sits under the pause button, level with the coins, clear of the hints.
    GameObject* best = Hidden(UiKit::Panel("PanelHighScoreNow", r, kTopLeft, {125.0f, -106.0f}, {230.0f, 50.0f}, MainGamePalette::shadow));
    UiKit::Icon("Avatar", best->transform(), "avatar", kLeft, {26.0f, 0.0f}, {36.0f, 36.0f}, MainGamePalette::ink);
    Text* bestName = UiKit::Label("TextHighScore", best->transform(), kMainGameCentre, {20.0f, 9.0f}, {170.0f, 22.0f}, 17);
    FitCaption(bestName);
    // The distance still to run sits under the name, inside the marker: it shows and hides with it.
    page->textHighScore = UiKit::Label("TextHighScoreLeft", best->transform(), kMainGameCentre, {20.0f, -10.0f}, {170.0f, 20.0f}, 17);
    page->textHighScore->color = MainGamePalette::gold;
    page->panelHighScoreNow = best;
    page->panelViewEnemy = Hidden(UiKit::Panel("PanelViewEnemy", r, kTopLeft, {80.0f, -190.0f}, {120.0f, 160.0f}, MainGamePalette::shadow));
    OnlineDialogs::BuildPanelViewEnemy(page->panelViewEnemy.get());

    // Above the hero, clear of the score bar, so the rider stays in view while learning.
    GameObject* guide = Hidden(UiKit::Panel("PanelGameGuide", r, kTop, {0.0f, -215.0f}, {360.0f, 76.0f}, MainGamePalette::card));
    UiKit::Label("TextGuide", guide->transform(), kMainGameCentre, {0.0f, 0.0f}, {340.0f, 66.0f}, 32);
    // Turned by the tutorial to show which way to swipe.
    UiKit::Icon("ArrowGuide", guide->transform(), "arrow", kBottom, {0.0f, -48.0f}, {64.0f, 64.0f}, MainGamePalette::gold);
    // Points at the run-start item button during the tutorial's head-start step.
    Hidden(UiKit::Icon("IconItemBuy", guide->transform(), "rocket", kBottomRight, {-20.0f, -30.0f}, {44.0f, 44.0f},
                       MainGamePalette::gold)->gameObject());
    page->panelGameGuide = guide;
    page->panelMissions = ProgressPill("PanelMissions", "target", "TextMissions", r, {0.0f, -260.0f});
    page->panelChallenge = BuildPanelChallenge(r);

    // Five empty layers that start hidden, each stored in the page field its entry points to; one
    // more takes just another entry here.
    struct Named { const char* name; Ref<GameObject> PageMainGame::*field; };
    for (const Named& n : {Named{"PanelBonus", &PageMainGame::panelBonus}, Named{"PanelCrackGlass", &PageMainGame::panelCrackGlass},
                           Named{"PanelFakeCity", &PageMainGame::panelFakeCity},
                           Named{"PanelBGEffectBonus", &PageMainGame::panelBGEffectBonus},
                           Named{"PanelTextEffectBonus", &PageMainGame::panelTextEffectBonus}})
        page->*n.field = Hidden(UiKit::Root(n.name, r));
    // The scene opens on the menu, so the run display starts hidden as a whole. The parts hidden
    // on their own above stay hidden when it is shown.
    Hidden(run);
}

void MainGameScene::BuildPages(PageMainGame* page, Transform* parent) {
    // The pages go on the main canvas, below the dialogs. The first three builders are given the
    // page as well; the last two get their parent alone.
    page->containHeroConstruct = BuildPageHeroConstruct(parent, page);
    page->containAchievement = BuildPageAchievement(parent, page);
    page->containShopItem = BuildPageShopItems(parent, page);
    page->containHighScore = BuildPageHighScore(parent);
    page->containOpenBox = BuildPageOpenMysteryBox(parent);
}

void MainGameScene::BuildDialogs(PageMainGame* page, Transform* parent) {
    // Built first because the pause dialog is handed it below.
    GameObject* countdown = BuildMessageTimeCount(parent);
    page->mesCountTime = countdown;
    page->mesPauseGame = BuildMessagePauseGame(parent, countdown);
    page->mesSaveMeBox = BuildMessageSaveMe(parent);
    page->mesNotEnoughKey = BuildMessageBuyKeys(parent);
    page->getSkisBox = BuildCooldownSkis(parent);
    page->getKeysBox = BuildCooldownKey(parent);
    page->rateBox = BuildMessageRate(parent);
    page->bonusFirstBox = BuildMessageBonusFirst(parent);
    page->missionsBox = BuildMissionsBox(parent, page->gameObject());
    page->challengeBox = BuildChallengeBox(parent, page->gameObject());
    BuildPlaceholderDialogs(page, parent);
    BuildMessageShareVideo(parent);
    WireShareVideoButtons(page);
    page->mesSetting = BuildMessageSetting(parent);
    // The list needs the settings and pause boxes, and the settings box needs the list. So the
    // list is built after both and then handed back to the settings.
    page->listLanguageBox = LanguageListBox::Build(parent, page->mesSetting.get(), page->mesPauseGame.get());
    auto* setting = page->mesSetting->GetComponent<MessageSetting>();
    setting->listLanguages = page->listLanguageBox;
    // Looked up by name among the roots, so the world has to be built before the dialogs; without
    // it the field is null.
    setting->curvedWorld = RootNamed(MainGameWorld::kCurvedWorldName);
    BindDialogLabels(page);
}

// Dialogs of the online race and sharing, until their
// own builders exist.
void MainGameScene::BuildPlaceholderDialogs(PageMainGame* page, Transform* parent) {
    struct Named { const char* name; const char* title; Ref<GameObject> PageMainGame::*field; };
    const Named dialogs[] = {
        {"ShareFBBox", "SHARE", &PageMainGame::shareFBBox},
        {"InviteFBBox", "INVITE", &PageMainGame::inviteFBBox},
    };
    for (const Named& d : dialogs) {
        GameObject* dialog = UiKit::Dialog(d.name, parent, d.title);
        dialog->AddComponent<DeactiveMessageBox>();
        page->*d.field = dialog;
    }
    page->findOpponentsBox = OnlineDialogs::BuildFindOpponents(parent);
    // Bound right here beside its dialog, not in BindDialogLabels with the others.
    page->textFindOpponents = LabelIn(page->findOpponentsBox, "TextFindOpponents");
    page->resultOnlineBox = OnlineDialogs::BuildResultOnline(parent);
    page->networkBox = OnlineDialogs::BuildNetworkBox(parent);
    page->roomBox = OnlineDialogs::BuildRoomBox(parent);
}

// The main page keeps these dialog labels in the current language and up to date.
void MainGameScene::BindDialogLabels(PageMainGame* page) {
    page->textTotalKeys = LabelIn(page->getKeysBox, "TextTotalKeys");
    page->textTotalSkis = LabelIn(page->getSkisBox, "TextTotalSkis");
    page->textNoteGetFree = LabelIn(page->getSkisBox, "TextNoteGetFree");
    page->textNeedKeys = LabelIn(page->mesNotEnoughKey, "TextNeedKeys");
    page->textTotalKeySave = LabelIn(page->mesNotEnoughKey, "TextTotalKeySave");
    page->textButApply = LabelIn(page->mesNotEnoughKey, "TextButApply");
    page->textButCancel = LabelIn(page->mesNotEnoughKey, "TextButCancel");
    page->textTitleBonusFirst = LabelIn(page->bonusFirstBox, "TextTitleBonusFirst");
    page->textContentBonusFirst = LabelIn(page->bonusFirstBox, "TextContentBonusFirst");
    page->textButtonBonusFirst = LabelIn(page->bonusFirstBox, "TextButtonBonusFirst");
    // Taken from the dialog's component and not by name. Unlike the lines above, this one requires
    // the pause dialog and its MessagePauseGame to be there.
    page->textButUpVideo = page->mesPauseGame->GetComponent<MessagePauseGame>()->textButUpVideo;
}

// What is built here stays hidden on the main canvas and is reached through the page's fields; the
// two timers are cloned from there.
void MainGameScene::BuildTemplates(PageMainGame* page, Transform* parent) {
    GameObject* buy = UiKit::Panel("PanelShowBuyItems", parent, kMainGameCentre, {0.0f, 0.0f}, {96.0f, 96.0f}, MainGamePalette::card);
    UiKit::Icon("Icon", buy->transform(), "rocket", kMainGameCentre, {0.0f, 8.0f}, {56.0f, 56.0f}, MainGamePalette::ink);
    UiKit::Label("Number", buy->transform(), kBottomRight, {-16.0f, 16.0f}, {36.0f, 28.0f}, 22);
    Button* spend = buy->AddComponent<Button>();
    spend->targetGraphic = buy->GetComponent<Image>();
    buy->AddComponent<ButtonItemBuy>();
    // Pops in when a run starts; spending the last item closes it ("TriClose" hides it).
    buy->AddComponent<CanvasGroup>();
    buy->AddComponent<Animator>()->controller = AnimatorController::DialogPop();
    page->panelShowBuyItems = Hidden(buy);
    // Kept out of the timers' container, which counts every timer it holds.
    page->panelShowEatItemsLeft = TimerPanel("PanelShowEatItemsLeft", parent, kLeft, {98.0f, 60.0f});
    // Mirrors the left one: 98 minus half of the width of 176 leaves 10 units to the screen edge
    // on either side.
    page->panelShowEatItemsRight = TimerPanel("PanelShowEatItemsRight", parent, kRight, {-98.0f, 60.0f});
}

}  // namespace kv
