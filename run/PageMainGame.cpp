/*
 * Takes the main page from the menu into a live run and turns input into hero moves. Awake
 * publishes the page's references to Modules, and Start builds the menu through ResetGame.
 * ClickPlayGame books StartMainGame, which sets up the opening; Update then steps that opening
 * until GoLive switches the status to play. From there Update reads gestures, while the
 * InputButton methods follow touches. Later steps are booked by method name, so the order of
 * cancelling and booking matters whenever the menu is rebuilt.
 */
#include "run/PageMainGame.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/CameraCommands.h"
#include "run/ChaserCommands.h"
#include "run/HeroCommands.h"
#include "run/ListCharacterUse.h"
#include "run/NamedCall.h"
#include "run/SkisIdentity.h"
#include "run/SwipeRules.h"
#include "run/TerrainCommands.h"
#include "run/TournamentGate.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr float kStartMoveSpeed = 7.5f;
constexpr float kBuyButtonStep = 120.0f;
constexpr float kCounterEffectLife = 0.3f;

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// Returns a reference, so a language without an entry gets a static empty string that outlives the
// call. A negative index becomes a huge one and ends there too.
const std::string& Localized(const std::vector<std::string>& table) {
    static const std::string none;
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < table.size() ? table[index] : none;
}

std::shared_ptr<Font> LanguageFont(const std::vector<std::shared_ptr<Font>>& fonts) {
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < fonts.size() ? fonts[index] : nullptr;
}

// Font and text change together, because the font has to suit the language. A language beyond the
// font list gets a null font.
void SetLabel(const Ref<Text>& label, const std::vector<std::string>& table, bool fontA) {
    if (!label) return;
    label->font = LanguageFont(fontA ? AllLanguages::listFontLangA : AllLanguages::listFontLangB);
    label->text = Localized(table);
}

// Never passes the target: from 0 towards 10 with a step of 3 the result is 3, and from 9 it is
// 10. The test for zero length keeps the division below from dividing by zero.
Vector3 MoveTowards(const Vector3& from, const Vector3& to, float maxStep) {
    const Vector3 delta = to - from;
    const float length = glm::length(delta);
    if (length <= maxStep || length == 0.0f) return to;
    return from + delta / length * maxStep;
}

// Takes a copy, so the configured point keeps its own height and can be raised afresh on each
// reset.
Vector3 Raised(Vector3 point) {
    point.y += Modules::pointHeroTerrain;
    return point;
}

// The lambda takes unsigned char because toupper is undefined for negative char values. It works
// byte by byte.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// Null when the parent is unset or has no child of that name, so callers test the result instead
// of both cases.
GameObject* ChildOf(const Ref<GameObject>& parent, const std::string& name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

template <class T>
T* ChildComponent(const Ref<GameObject>& parent, const std::string& name) {
    GameObject* child = ChildOf(parent, name);
    return child ? child->GetComponent<T>() : nullptr;
}

}  // namespace

void PageMainGame::Awake() {
    // Comes first, because ResetGame, run from Start, already writes its coin label through
    // Modules.
    HandOverReferences();
    // The configured distances are saved before UpdateValueSensitivity overwrites them; it
    // computes from these saved values.
    originSwipeDistY = minSwipeDistY;
    originSwipeDistX = minSwipeDistX;
    UpdateValueSensitivity();
    ChangeAllLanguage();
}

// Modules holds its own references, set once here. A field that is reassigned later, or a new one
// added to the page, reaches code that reads Modules only if it is handed over again.
void PageMainGame::HandOverReferences() const {
    Modules::containMainGame = containMainGame;
    Modules::containHeroConstruct = containHeroConstruct;
    Modules::containAchievement = containAchievement;
    Modules::containShopItem = containShopItem;
    Modules::containHighScore = containHighScore;
    Modules::containOpenBox = containOpenBox;
    Modules::textCoinPlay = textCoinPlay;
    Modules::textScorePlay = textScorePlay;
    Modules::textXPointPlay = textXPointPlay;
    Modules::textHighScore = textHighScore;
    Modules::containMesItems = containMesItems;
    Modules::containButtonBuy = containButtonBuy;
    Modules::containEffectAddPoint = containEffectAddPoint;
    Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
    Modules::panelShowEatItemsRight = panelShowEatItemsRight;
    Modules::panelEffectAddPoint = panelEffectAddPoint;
    Modules::panelHighScoreNow = panelHighScoreNow;
    Modules::panelViewEnemy = panelViewEnemy;
    Modules::panelGameGuide = panelGameGuide;
    Modules::panelMissions = panelMissions;
    Modules::panelChallenge = panelChallenge;
    Modules::panelBonus = panelBonus;
    Modules::panelCrackGlass = panelCrackGlass;
    Modules::panelFakeCity = panelFakeCity;
    Modules::panelBGEffectBonus = panelBGEffectBonus;
    Modules::panelTextEffectBonus = panelTextEffectBonus;
    Modules::panelTextEffectWinLose = panelTextEffectWinLose;
    Modules::parentResultOnline = parentResultOnline;
    Modules::mesSaveMeBox = mesSaveMeBox;
    Modules::mesNotEnoughKey = mesNotEnoughKey;
    Modules::bonusFirstBox = bonusFirstBox;
    Modules::resultOnlineBox = resultOnlineBox;
    Modules::parSpeedFly = parSpeedFly;
    Modules::parReborn = parReborn;
    Modules::parSkisCollider = parSkisCollider;
    Modules::itemShoeLeft = itemShoeLeft;
    Modules::itemShoeRight = itemShoeRight;
    Modules::itemMagnet = itemMagnet;
    Modules::itemRocket = itemRocket;
    Modules::itemCable = itemCable;
}

// Starts from the saved originals, so repeated calls do not add up: an original of 50 with an
// offset of 10 gives 60 however often this runs.
void PageMainGame::UpdateValueSensitivity() {
    const auto offset = static_cast<float>(SwipeRules::SensitivityOffset(Modules::valueSensitivity));
    minSwipeDistY = originSwipeDistY + offset;
    minSwipeDistX = originSwipeDistX + offset;
}

void PageMainGame::ChangeAllLanguage() {
    SetLabel(textTapToPlay, AllLanguages::menuTapToPlay, true);
    SetLabel(textButMission, AllLanguages::menuMissions, true);
    SetLabel(textButChallenge, AllLanguages::menuChallenge, true);
    SetLabel(textButUpVideo, AllLanguages::menuUpVideo, true);
    SetLabel(textButTopRun, AllLanguages::menuTopRun, true);
    SetLabel(textButHero, AllLanguages::menuHero, true);
    SetLabel(textButShop, AllLanguages::menuShop, true);
    SetLabel(textButOnline, AllLanguages::menuOnline, true);
    SetLabel(textButApply, AllLanguages::menuApply, true);
    SetLabel(textButCancel, AllLanguages::menuCancel, true);
    SetLabel(textFindOpponents, AllLanguages::menuFindOpponents, true);
    SetLabel(textTitleBonusFirst, AllLanguages::playBonusTitle, true);
    SetLabel(textContentBonusFirst, AllLanguages::playBonusContent, false);
    SetLabel(textButtonBonusFirst, AllLanguages::playBonusButton, true);
    SetLabel(textNoteGetFree, AllLanguages::menuGetFree, false);
    // Only the font is set for these two labels. Their texts are written elsewhere: UpdateNeedKeys
    // adds a number to the first, and StartTutorial fills the guide.
    if (textNeedKeys) textNeedKeys->font = LanguageFont(AllLanguages::listFontLangA);
    if (Text* guide = ChildComponent<Text>(panelGameGuide, "TextGuide"))
        guide->font = LanguageFont(AllLanguages::listFontLangA);
}

void PageMainGame::Start() {
    // Repeats while the page lives, during runs as well; EffectAddSkisKeys itself returns at once
    // outside the menu.
    InvokeRepeating("EffectAddSkisKeys", 2.0f, 2.0f);
    ResetGame();
}

// ---- menu state -------------------------------------------------------------------------------

void PageMainGame::ResetGame() {
    // A run begun but not yet started must not start over the rebuilt menu.
    CancelInvoke("StartMainGame");
    // Ends an opening that is still under way, so Update does not go on moving the new characters
    // towards the old targets.
    mesAniStart = false;
    Show(parSpeedFly, false);
    Modules::SetStatusButShareVideo(butShareVideo.get());
    ButtonStopRecord();
    Show(rateBox, false);
    Show(containUIMenu, true);
    Show(containUIPlay, false);
    SetText(Modules::textCoinPlay, "0");
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, gameObject());
    NamedCall::Trigger(gameObject(), "TriReset");
    NamedCall::SetEnabledByType(gameObject(), "Animator", true);
    ShowMenuState();
    Modules::ResetGame();
    // The track is reset before the characters are made, because the police car is attached to the
    // first shown segment.
    ResetMainCamera();
    CreateCharacters();
    // Kept for the end: it may begin the next run at once, and that needs the menu and the
    // characters in place.
    CheckTapNow();
}

void PageMainGame::ShowMenuState() {
    Show(containMainGame, true);
    for (const auto* page : {&containHeroConstruct, &containAchievement, &containShopItem, &containHighScore,
                             &containOpenBox})
        Show(*page, false);
    NamedCall::On(gameObject(), "StartShowMessage", false);
    SetText(textTotalSkis, std::to_string(Modules::totalSkis));
    SetText(textTotalKeys, std::to_string(Modules::totalKey));
}

void PageMainGame::ResetMainCamera() {
    if (auto* terrain = GetComponent<TerrainCommands>()) terrain->ResetTerrain();
    if (auto* camera = GetComponent<CameraCommands>()) camera->CallStart();
    NamedCall::On(gameObject(), "ResetValue");
    NamedCall::SetEnabledByType(gameObject(), "ChangeHeightFog", false);
}

// The hero comes before the board model, which is fitted to the hero's body. The camera parent,
// car and chaser are each optional, and so is the hero when no template matches.
void PageMainGame::CreateCharacters() {
    if (parentCam) parentCam->transform()->SetPosition({0.0f, Modules::pointHeroTerrain, 0.0f});
    PlaceHero();
    // A hide booked by the previous run, up to five seconds old, would otherwise strike the new
    // car.
    CancelInvoke("HideCarPolice");
    PlacePoliceCar();
    // Shows the chosen board on the hero in the menu. It is registered as "Skis", the name
    // SetupCharacterStart uses to take it off again.
    if (HeroCommands* hero = Hero(); hero && hero->MySkis())
        Modules::SetModelUseItem(Modules::mainCharacter.get(), hero->CodeBody(), hero->MySkis(), "Skis", true);
    PlaceChaser();
}

// Replaces the hero with a clone of the template whose id equals codeHeroUse, then gives it the
// board template whose id equals codeSkisUse. When no board matches, SetMySkis is not called.
void PageMainGame::PlaceHero() {
    if (HeroCommands* old = Hero()) {
        // The shadow is removed through the old hero's own component, so this has to happen before
        // the hero is destroyed.
        old->RemoveShadow();
        Destroy(Modules::mainCharacter.get());
    }
    // Cleared so that, if no template matches below, Hero() gives null instead of the hero just
    // destroyed.
    Modules::mainCharacter = nullptr;
    // Run before the search: a code that no template carries is replaced first, so the loops below
    // compare against the repaired one.
    ListCharacterUse::CheckCodesInUse();
    for (const Ref<GameObject>& hero : Modules::listHeroUse) {
        auto* commands = hero ? hero->GetComponent<HeroCommands>() : nullptr;
        if (!commands || commands->IdHero() != Modules::codeHeroUse) continue;
        GameObject* clone = Instantiate(hero.get(), containMainGame ? containMainGame->transform() : nullptr);
        clone->SetActive(true);
        clone->transform()->SetPosition({0.0f, Modules::pointHeroTerrain + 0.3f, 0.0f});
        Modules::mainCharacter = clone;
        HeroCommands* created = clone->GetComponent<HeroCommands>();
        created->CallAniMenu(created->AniActionMenu(), 1.0f, true);
        break;
    }
    HeroCommands* hero = Hero();
    if (!hero) return;
    for (const Ref<GameObject>& skis : Modules::listSkisUse) {
        auto* identity = skis ? skis->GetComponent<SkisIdentity>() : nullptr;
        if (identity && identity->IdSkis() == Modules::codeSkisUse) {
            // The template itself is passed on, not a clone.
            hero->SetMySkis(skis.get());
            break;
        }
    }
}

// The car becomes a child of the first shown segment, so it moves with the track. Its position is
// set after parenting and in world space, so the segment's own offset does not shift it.
void PageMainGame::PlacePoliceCar() {
    if (!policeCar) return;
    if (carPolice) Destroy(carPolice.get());
    auto* terrain = GetComponent<TerrainCommands>();
    GameObject* segment = terrain ? terrain->FirstShownSegment() : nullptr;
    GameObject* car = Instantiate(policeCar.get(), segment ? segment->transform() : nullptr);
    car->SetActive(true);
    car->transform()->SetPosition(Raised(pointPoliceCar));
    carPolice = car;
}

void PageMainGame::PlaceChaser() {
    if (createEnemyLeft) Destroy(createEnemyLeft.get());
    // Cleared before the template test, so that Chaser() gives null when there is no chaser to
    // make.
    createEnemyLeft = nullptr;
    if (!enemyLeft) return;
    GameObject* chaser = Instantiate(enemyLeft.get(), Raised(pointStartEnemyLeft), Quaternion(1, 0, 0, 0),
                                     containMainGame ? containMainGame->transform() : nullptr);
    chaser->SetActive(true);
    createEnemyLeft = chaser;
    if (ChaserCommands* commands = Chaser()) commands->CallAniMenu(commands->AniIdleStart(), 1.0f);
}

void PageMainGame::HideCarPolice() { Show(carPolice, false); }

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Cleared before the run starts, so one request starts one run and the next ResetGame
        // stays in the menu.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // Asks from the third use on while clickRate is still 0. The delay is why ShowRateBox checks
    // the state again.
    if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", 1.0f);
}

void PageMainGame::ShowRateBox() {
    // In the second since the booking the player may have started a run, opened another page or
    // opened a dialog. Each of these drops the request.
    if (Modules::statusGame != StatusGame::menu || !Shown(containMainGame) || !Shown(containUIMenu)) return;
    if (CheckNoMessageShow()) ButtonRateClick();
}

void PageMainGame::ButtonRateClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    NamedCall::On(rateBox.get(), "StartShowMessage");
    NamedCall::Open(rateBox.get());
}

// Every dialog of the page, as a table the per-frame check walks without building a list.
static constexpr Ref<GameObject> PageMainGame::*kDialogs[] = {
    &PageMainGame::mesSetting,      &PageMainGame::mesPauseGame,     &PageMainGame::mesSaveMeBox,
    &PageMainGame::mesNotEnoughKey, &PageMainGame::getSkisBox,       &PageMainGame::getKeysBox,
    &PageMainGame::missionsBox,     &PageMainGame::challengeBox,     &PageMainGame::listLanguageBox,
    &PageMainGame::mesCountTime,    &PageMainGame::rateBox,          &PageMainGame::shareFBBox,
    &PageMainGame::inviteFBBox,     &PageMainGame::networkBox,       &PageMainGame::roomBox,
    &PageMainGame::findOpponentsBox, &PageMainGame::bonusFirstBox,   &PageMainGame::resultOnlineBox};

// Walks kDialogs and stops at the first active one; unset references count as closed. A new dialog
// has to be added to that table, or input and the back key keep working underneath it.
bool PageMainGame::CheckNoMessageShow() const {
    for (auto member : kDialogs)
        if (const GameObject* dialog = (this->*member).get(); dialog && dialog->activeSelf()) return false;
    return true;
}

// ---- into a run -------------------------------------------------------------------------------

void PageMainGame::ClickPlayGame(bool playAudio) {
    // Outside a tournament the gate is skipped. Otherwise TakeGame decides, and a false result
    // ends this tap without any sound or transition.
    auto* tournament = tournamentStart ? tournamentStart->GetComponent<TournamentGate>() : nullptr;
    if (_isTournament && tournament) {
        // A count never read decides nothing: the tap is answered once it is in.
        Ref<PageMainGame> self = this;
        if (!TournamentGate::TakeGame(*tournament, false, [self, playAudio] {
                // The answer may come after the page is gone or a run has begun, so both are
                // checked before the tap is repeated with its original sound choice.
                if (self && Modules::statusGame == StatusGame::menu) self->ClickPlayGame(playAudio);
            }))
            return;
    }
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    NamedCall::Trigger(gameObject(), "TriPlay");
    Show(rateBox, false);
    Show(containUIMenu, false);
    // A rating request still waiting would otherwise come due during the transition.
    CancelInvoke("ShowRateBox");
    // The status is left alone until StartMainGame runs, so a reset during the transition has to
    // cancel this call.
    Invoke("StartMainGame", timePlayTransition);
}

void PageMainGame::StartMainGame() {
    // In this state Update handles neither gestures nor the back key's two actions; both wait for
    // play or the menu.
    Modules::statusGame = StatusGame::start;
    SetupCharacterStart();
}

// Arranges the opening: the hero is set at its show point and the chaser starts running, and
// StepStartSequence then moves both to their targets. The time returned for the hero's animation
// becomes the length of the whole opening.
void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    GameObject* heroObject = Modules::mainCharacter.get();
    if (HeroCommands* hero = Hero()) {
        Modules::RemoveModelUseItem(heroObject, "Skis");
        // Saved before the hero is moved to the show point, because this is the place it has to
        // return to.
        pointHeroTarget = heroObject->transform()->position();
        if (GameObject* show = hero->PointShowHero()) {
            Vector3 p = show->transform()->position();
            // Only x and z come from the show point; the height is the track's, so a raised or
            // lowered marker does not lift the hero.
            p.y = Modules::pointHeroTerrain;
            heroObject->transform()->SetPosition(p);
        }
        for (GameObject* part : hero->ListObjectHide())
            if (part) part->SetActive(false);
        timeAniStart = hero->CallAniMenu(hero->AniOhNoMenu(), 1.0f, false);
    }
    // The clock is zeroed before mesAniStart lets Update begin stepping.
    runTimeAniStart = 0.0f;
    mesAniStart = true;
    if (ChaserCommands* chaser = Chaser()) {
        chaser->CallAniMenu(chaser->AniRun(), 1.0f);
        // The chaser keeps its present height and changes only x and z.
        pointEnemyLeftTarget = {chaser->PointX(), createEnemyLeft->transform()->position().y, chaser->PointZNear()};
    }
    Invoke("HideCarPolice", 5.0f);
}

// ---- per frame --------------------------------------------------------------------------------

bool PageMainGame::TimeStopped() const { return Time::timeScale == 0.0f; }

void PageMainGame::Update() {
    // With the clock stopped, a swipe under way is forgotten, so the finger's movement during a
    // pause does not count when time runs again.
    if (TimeStopped()) {
        firstSwipe = false;
        oldSwipe.clear();
        return;
    }
    const bool noDialog = CheckNoMessageShow();
    // While another page is shown the back key is that page's (the shop, the score page close on it).
    const bool mainShown = containMainGame && containMainGame->activeSelf();
    // The back key opens the pause box during play and the settings in the menu. It does nothing
    // during the opening.
    if (noDialog && mainShown && Input::backPressed()) {
        if (Modules::statusGame == StatusGame::play) ButtonPauseGameClick();
        else if (Modules::statusGame == StatusGame::menu) ButtonSettingClick();
    }
    // An open dialog holds the opening as well as the gestures: runTimeAniStart does not advance
    // until it closes.
    if (!noDialog) return;
    if (mesAniStart) StepStartSequence();
    // Tested after the opening step, because GoLive may have switched the status to play in this
    // same frame.
    if (Modules::statusGame == StatusGame::play) ReadGestures();
}

// Keys and pads stand for swipes on the desktop; each gesture is a fresh swipe.
void PageMainGame::ReadGestures() {
    static const std::pair<Gesture, const char*> kSwipes[] = {{Gesture::SwipeLeft, "left"},
                                                               {Gesture::SwipeRight, "right"},
                                                               {Gesture::SwipeUp, "up"},
                                                               {Gesture::SwipeDown, "down"}};
    HeroCommands* hero = Hero();
    if (!hero) return;
    // The gestures are tested one by one, so two reported in the same frame both reach the hero,
    // in table order.
    for (const auto& [gesture, direction] : kSwipes)
        if (Input::GetGesture(gesture)) SendSwipe(hero, direction, true);
    if (Input::GetGesture(Gesture::DoubleTap)) hero->UseSkis();
}

void PageMainGame::StepStartSequence() {
    if (runTimeAniStart >= timeAniStart) {
        GoLive();
        return;
    }
    // Speed times frame time, so the pace does not depend on the frame rate: a frame of 0.02 s
    // allows 0.15 units.
    const float step = kStartMoveSpeed * Time::deltaTime;
    if (GameObject* hero = Modules::mainCharacter.get())
        hero->transform()->SetPosition(MoveTowards(hero->transform()->position(), pointHeroTarget, step));
    if (createEnemyLeft)
        createEnemyLeft->transform()->SetPosition(
            MoveTowards(createEnemyLeft->transform()->position(), pointEnemyLeftTarget, step));
    runTimeAniStart += Time::deltaTime;
}

// Switches from the opening to the run. The flag is cleared first, so Update does not enter again
// on the next frame, and the status is set before the characters are restarted.
void PageMainGame::GoLive() {
    mesAniStart = false;
    if (GameObject* hero = Modules::mainCharacter.get()) hero->transform()->SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;
    Show(containUIPlay, true);
    // An online race gets a disabled pause button, in line with ButtonPauseGameClick, which opens
    // no box during a race.
    NamedCall::On(buttonPause.get(), Modules::startViewOnline ? "Disable" : "Enable");
    CreateButtonItemBuys();
    SetupCharacterPlay();
    Invoke("CheckAvatarEnemy", 1.0f);
    // Both panels are hidden first because ShowMissionsChallenge only ever turns them on. During
    // the tutorial they stay hidden.
    Show(panelMissions, false);
    Show(panelChallenge, false);
    if (Modules::gameGuide == "YES") StartTutorial();
    else ShowMissionsChallenge();
}

void PageMainGame::StartTutorial() {
    if (Modules::startViewOnline) {
        Modules::gameGuide = "NO";  // this race only; the tutorial waits for the next solo run
        return;
    }
    Modules::SetAllowHoverbike(false);
    Show(panelGameGuide, true);
    // The first instruction is the swipe to the left; the label's font was already set by
    // ChangeAllLanguage.
    if (Text* guide = ChildComponent<Text>(panelGameGuide, "TextGuide")) guide->text = Localized(AllLanguages::playSwipeLeft);
    Modules::distanceEnemy = 2;
}

void PageMainGame::SetupCharacterPlay() {
    if (HeroCommands* hero = Hero()) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (ChaserCommands* chaser = Chaser()) chaser->ReStart(false);
}

// Makes a button only for an item the player owns. The booster stands 120 units above the head
// start button, or at 0 when there is none, so no gap is left below it.
void PageMainGame::CreateButtonItemBuys() {
    bool madeHeadStart = false;
    if (Modules::totalHeadStart > 0) {
        CallButtonItemBuy(0.0f, 0.0f, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
        madeHeadStart = true;
    }
    if (Modules::totalScoreBooster > 0)
        CallButtonItemBuy(0.0f, madeHeadStart ? kBuyButtonStep : 0.0f, Modules::iconScoreBooster,
                          Modules::totalScoreBooster, "scoreBooster");
    Modules::SetAllowHoverbike(false);
}

// Removes the old buttons and builds new ones, so that both the counts shown and the stacking
// follow the present totals.
void PageMainGame::ReCreateButtonItemBuys() {
    if (Modules::containButtonBuy)
        for (Transform* child : Modules::containButtonBuy->transform()->children()) Destroy(child->gameObject());
    CreateButtonItemBuys();
}

// Clones the button template under the shared container and fills it in. Without the template or
// the container no button is made. An icon or number child that the template lacks is simply left
// out.
void PageMainGame::CallButtonItemBuy(float pointX, float pointY, std::shared_ptr<Sprite> iconButton, int totalTime,
                                     const std::string& codeItem) {
    if (!panelShowBuyItems || !Modules::containButtonBuy) return;
    GameObject* button = Instantiate(panelShowBuyItems.get(), Modules::containButtonBuy->transform());
    button->transform()->SetLocalPosition({pointX, pointY, 0.0f});
    button->SetActive(true);
    // Tells the button which item it stands for. The code is passed as a std::string, which the
    // receiving method has to expect.
    NamedCall::On(button, "SetCodeItem", codeItem);
    Ref<GameObject> ref = button;
    if (Image* icon = ChildComponent<Image>(ref, "Icon")) icon->sprite = std::move(iconButton);
    if (Text* number = ChildComponent<Text>(ref, "Number")) number->text = std::to_string(totalTime);
    NamedCall::Trigger(button, "TriOpen");
}

// Each panel is brought up to date before it is shown, and stays hidden without data. The
// challenge panel goes away after two seconds, while the missions panel has no such timer here.
void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        NamedCall::On(gameObject(), "UpdateValueMissions");
        Show(panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        NamedCall::On(gameObject(), "UpdateValueChallenge");
        Show(panelChallenge, true);
        Invoke("AudoHideChallenge", 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() { Show(panelChallenge, false); }

// ---- best-score marker ------------------------------------------------------------------------

void PageMainGame::CheckAvatarEnemy() {
    // A race shows the opponent at once; only the best-score marker waits for the scores.
    if (!Modules::startViewOnline && Modules::fbHighScore.empty() && Runtime + 1 <= maxTime) {
        // Tries again once a second. With maxTime 3 the first three calls wait, and the fourth
        // goes on without scores.
        ++Runtime;
        Invoke("CheckAvatarEnemy", 1.0f);
        return;
    }
    // Reset so that the next run gets its full waiting time.
    Runtime = 0;
    UpdateAvatarEnemy();
}

// Fills the marker from the best source at hand: the last friend's score, then the player's own
// picture and name, then the blank picture with a general label. The panel shown depends on
// startViewOnline alone, but the score panel's label is filled in both cases.
void PageMainGame::UpdateAvatarEnemy() {
    if (Modules::startViewOnline) {
        Show(panelViewEnemy, true);
        NamedCall::On(panelViewEnemy.get(), "ResetView");
    } else {
        Show(panelHighScoreNow, true);
    }
    // The player's own best is the default target; a friend's score replaces it below.
    Modules::totalScoreNow = Modules::totalScore;
    Image* avatar = ChildComponent<Image>(panelHighScoreNow, "Avatar");
    Text* label = ChildComponent<Text>(panelHighScoreNow, "TextHighScore");
    if (!Modules::fbHighScore.empty()) {
        // The friends' pictures come with the account subsystem; until then the name and score show.
        if (label && !Modules::fbNameEnemy.empty()) label->text = Upper(Modules::fbNameEnemy.back());
        // Name and score are each taken from the end of their list, so the two lists have to be
        // kept in the same order.
        Modules::totalScoreNow = Modules::fbHighScore.back();
        return;
    }
    if (Modules::fbMyAvatar) {
        if (avatar) avatar->sprite = Modules::fbMyAvatar;
        if (label) label->text = Upper(Modules::fbName);
    } else {
        if (avatar) avatar->sprite = Modules::iconAvatarNull;
        if (label) label->text = Localized(AllLanguages::playHighScore);
    }
}

// ---- touch input ------------------------------------------------------------------------------

HeroCommands* PageMainGame::Hero() const {
    // Looked up on each call, not stored, because PlaceHero replaces the hero at every reset. Null
    // when there is none, which callers have to test.
    GameObject* hero = Modules::mainCharacter.get();
    return hero ? hero->GetComponent<HeroCommands>() : nullptr;
}

ChaserCommands* PageMainGame::Chaser() const {
    return createEnemyLeft ? createEnemyLeft->GetComponent<ChaserCommands>() : nullptr;
}

// Each touch does two jobs: it may complete a double tap, and it always sets the starting point
// for a new swipe.
void PageMainGame::InputButtonDown(const Vector2& position) {
    if (glm::distance(oldTap, position) <= SwipeRules::DoubleTapRadius(Device::ScreenWidth())) {
        if (HeroCommands* hero = Hero()) hero->UseSkis();
        // Moved far off the screen after a double tap, so a third quick tap counts as the first of
        // a new pair and does not use the board again.
        oldTap = {-1000.0f, -1000.0f};
    } else {
        oldTap = position;
        // A lone tap is remembered for at most a quarter of a second.
        Invoke("ResetDoubleTap", 0.25f);
    }
    startPos = position;
    firstSwipe = true;
}

void PageMainGame::ResetDoubleTap() { oldTap = {-1000.0f, -1000.0f}; }

void PageMainGame::InputButtonStay(const Vector2& position) {
    // Swipe clears firstSwipe, so one touch gives at most one swipe, however far the finger
    // travels.
    if (!firstSwipe || TimeStopped()) return;
    const Vector2 delta = position - startPos;
    const Vector2 thresholds =
        SwipeRules::Thresholds(minSwipeDistX, minSwipeDistY, Device::ScreenWidth(), Device::ScreenHeight());
    const std::string direction = SwipeRules::Direction(delta, thresholds);
    // An empty direction means the finger has not gone far enough. firstSwipe then stays set, and
    // later positions are still measured from the same start, so a slow drag adds up to a swipe.
    if (!direction.empty()) Swipe(direction);
}

void PageMainGame::Swipe(const std::string& direction) {
    // Read before oldSwipe is overwritten. It is true for the first swipe since the finger was
    // lifted or the clock stopped, as both clear oldSwipe.
    const bool first = oldSwipe.empty();
    oldSwipe = direction;
    firstSwipe = false;
    if (HeroCommands* hero = Hero()) SendSwipe(hero, direction, first);
}

// A direction other than up, down or right is taken as left, so callers must filter out the empty
// one, as InputButtonStay does.
void PageMainGame::SendSwipe(HeroCommands* hero, const std::string& direction, bool first) {
    if (direction == "up") hero->MoveUp(first);
    else if (direction == "down") hero->MoveDown(first);
    else if (direction == "right") hero->MoveRight(first);
    else hero->MoveLeft(first);
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

// ---- menu buttons -----------------------------------------------------------------------------

void PageMainGame::ButtonPauseGameClick() {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // A race cannot be paused: the click is heard, but no box opens.
    if (Modules::startViewOnline) return;
    NamedCall::Open(mesPauseGame.get());
    NamedCall::On(mesPauseGame.get(), "ShowMessageBox");
}

void PageMainGame::ButtonSettingClick() {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Show(mesSetting, true);
    NamedCall::On(mesSetting.get(), "StartShowMessage");
    NamedCall::Trigger(mesSetting.get(), "TriOpen");
    Debug::Log("Settings open");
}

// Swaps the main page for another one. Hiding containMainGame also changes Update, which then
// leaves the back key alone, and makes a waiting rating request give up. The new page is shown
// before its camera is called.
void PageMainGame::OpenPage(const Ref<GameObject>& page) {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Show(containMainGame, false);
    Show(page, true);
    NamedCall::OnChild(page.get(), "MainCamera", "CallStart");
}

void PageMainGame::ButtonRankingClick() { OpenPage(containAchievement); }
void PageMainGame::ButtonHeroClick() { OpenPage(containHeroConstruct); }
void PageMainGame::ButtonShopClick() { OpenPage(containShopItem); }

void PageMainGame::ButtonOnlineClick() {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Show(findOpponentsBox, true);
    NamedCall::On(findOpponentsBox.get(), "CallStart");
    NamedCall::Trigger(findOpponentsBox.get(), "TriOpen");
}

void PageMainGame::ButtonSkisMenuClick() {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // The call comes before Open, so whatever it changes is already in place when the box appears.
    NamedCall::On(getSkisBox.get(), "ShowMessageBox");
    NamedCall::Open(getSkisBox.get());
}

void PageMainGame::ButtonKeyMenuClick() {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    NamedCall::On(getKeysBox.get(), "ShowMessageBox");
    NamedCall::Open(getKeysBox.get());
}

void PageMainGame::ButtonMissionsClick() {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Called on each opening, before the box shows, so a language changed since the last time can
    // be taken up.
    NamedCall::On(missionsBox.get(), "UpdateLanguage");
    NamedCall::Open(missionsBox.get());
}

void PageMainGame::ButtonChallengeClick() {
    if (!CheckNoMessageShow()) return;  // one box at a time: a box never opens over another
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    NamedCall::On(challengeBox.get(), "UpdateLanguage");
    NamedCall::Open(challengeBox.get());
}

void PageMainGame::ShareGameLink() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    shareText = Modules::linkChange;
    Debug::Log("Share via: " + shareText);
}


// ---- menu counters ----------------------------------------------------------------------------

void PageMainGame::EffectAddSkisKeys() {
    // Polled every two seconds, so code that changes the totals need not report it. Changes made
    // during a run are noticed at the first poll back in the menu, as one difference.
    if (Modules::statusGame != StatusGame::menu) return;
    if (Modules::totalSkis != oldValueSkis) {
        if (parentSkis)
            Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, Vector3(0.0f), parentSkis.get(),
                                             kCounterEffectLife);
        // The label waits for the effect to end. Going from 5 to 8, the effect shows 3 and the
        // label changes to 8 after 0.3 s.
        Invoke("UpdateNewTotalSkis", kCounterEffectLife);
        // Stored at once, not with the label, so the next poll does not show the same gain again.
        oldValueSkis = Modules::totalSkis;
    }
    // Keys are compared on their own, so a change in both totals shows two effects in the same
    // poll.
    if (Modules::totalKey != oldValueKeys) {
        if (parentKey)
            Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, Vector3(0.0f), parentKey.get(),
                                             kCounterEffectLife);
        Invoke("UpdateNewTotalKey", kCounterEffectLife);
        oldValueKeys = Modules::totalKey;
    }
}

void PageMainGame::UpdateNewTotalSkis() { SetText(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { SetText(textKey, std::to_string(Modules::totalKey)); }

void PageMainGame::UpdateKeys() { SetText(textTotalKeySave, std::to_string(Modules::totalKey)); }

void PageMainGame::UpdateNeedKeys(int total) {
    // The number follows the localized text after a space; a language without that text shows the
    // space and the number.
    SetText(textNeedKeys, Localized(AllLanguages::playKeyNeed) + " " + std::to_string(total));
}

const MethodTable* PageMainGame::Methods() const {
    // Built on the first call and shared by all instances. The methods booked by name with Invoke
    // in this class are entries here, so a renamed method needs its string changed in both places.
    static const MethodTable t = MethodTable::Of<PageMainGame>()
                                     .Add("ResetGame", &PageMainGame::ResetGame)
                                     .Add("CheckTapNow", &PageMainGame::CheckTapNow)
                                     .Add("ClickPlayGame", &PageMainGame::ClickPlayGame)
                                     .Add("StartMainGame", &PageMainGame::StartMainGame)
                                     .Add("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage)
                                     .Add("UpdateValueSensitivity", &PageMainGame::UpdateValueSensitivity)
                                     .Add("ResetDoubleTap", &PageMainGame::ResetDoubleTap)
                                     .Add("ShowRateBox", &PageMainGame::ShowRateBox)
                                     .Add("HideCarPolice", &PageMainGame::HideCarPolice)
                                     .Add("ShowMissionsChallenge", &PageMainGame::ShowMissionsChallenge)
                                     .Add("AudoHideChallenge", &PageMainGame::AudoHideChallenge)
                                     .Add("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys)
                                     .Add("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis)
                                     .Add("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey)
                                     .Add("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy)
                                     .Add("UpdateKeys", &PageMainGame::UpdateKeys)
                                     .Add("UpdateNeedKeys", &PageMainGame::UpdateNeedKeys)
                                     .Add("ReCreateButtonItemBuys", &PageMainGame::ReCreateButtonItemBuys)
                                     .Add("ButtonPauseGameClick", &PageMainGame::ButtonPauseGameClick)
                                     .Add("ButtonSettingClick", &PageMainGame::ButtonSettingClick)
                                     .Add("ButtonRankingClick", &PageMainGame::ButtonRankingClick)
                                     .Add("ButtonHeroClick", &PageMainGame::ButtonHeroClick)
                                     .Add("ButtonShopClick", &PageMainGame::ButtonShopClick)
                                     .Add("ButtonOnlineClick", &PageMainGame::ButtonOnlineClick)
                                     .Add("ButtonSkisMenuClick", &PageMainGame::ButtonSkisMenuClick)
                                     .Add("ButtonKeyMenuClick", &PageMainGame::ButtonKeyMenuClick)
                                     .Add("ButtonMissionsClick", &PageMainGame::ButtonMissionsClick)
                                     .Add("ButtonChallengeClick", &PageMainGame::ButtonChallengeClick)
                                     .Add("ShareGameLink", &PageMainGame::ShareGameLink)
                                     .Add("ButtonStopRecord", &PageMainGame::ButtonStopRecord)
                                     .Add("ButtonRecord", &PageMainGame::ButtonRecord);
    return &t;
}

}  // namespace kv
