/*
 * Fills the score page when CallStart runs and then reacts to list answers, reward reports and
 * buttons. Modules::showScorePlay decides whether the page shows the run just played or the stored
 * totals; CallStart reads it through ShowValues and ShowHero and then clears it. The ScoreClient
 * on the same object delivers rows through the callback set in Awake, and TabOf maps each board to
 * the fields ShowList and LoadAvatar work on. The coin offer is a small state machine around
 * offerOpen_: SetOffer opens it with a blinking button, and CallReward pays and closes it.
 */
#include "online/PageAchievement.h"

#include "online/RankingListView.h"
#include "online/ScoreClient.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/web/ImageCodec.h"
#include "platform/web/WebRequests.h"
#include "run/HeroController.h"
#include "run/NamedCall.h"
#include "run/PageMainGame.h"
#include "run/TextLoading.h"
#include "run/TournamentGate.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr float kBlinkSeconds = 0.5f;
constexpr float kAvatarCheckSeconds = 0.1f;
const Vector3 kHeroFacing{0.0f, 180.0f, 0.0f};

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Rounds to the nearest integer instead of truncating: 1234.6 gives "1235".
std::string Whole(float value) { return std::to_string(Mathf::RoundToInt(value)); }

// Shows the final value at once; a count-up effect on the label, when there is one, animates it.
void CountUp(const Ref<Text>& text, float value) {
    if (!text) return;
    text->text = Whole(value);
    NamedCall::On(text->gameObject(), "StartEffect", value);
}

void ShowLoading(const Ref<GameObject>& panel) {
    if (!panel) return;
    panel->SetActive(true);
    // The panel is activated before its text is started, and a panel without a TextLoading is
    // simply shown.
    if (auto* loading = panel->GetComponent<TextLoading>()) loading->CallStart();
}

void PlayButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

const std::string& InLanguage(const std::vector<std::string>& table) {
    static const std::string none;
    // A negative language index turns into a huge size_t here, so the one bounds check covers both
    // ends and yields the empty string.
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < table.size() ? table[index] : none;
}

}  // namespace

// Matches by idHero, so empty entries and objects without a HeroController in the list are
// skipped. The result is the template itself: callers instantiate it and must not move or destroy
// it.
HeroController* PageAchievement::CurrentHero() {
    for (const Ref<GameObject>& hero : Modules::listHeroUse) {
        auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr;
        if (controller && controller->idHero == Modules::codeHeroUse) return controller;
    }
    return nullptr;
}

void PageAchievement::SetCaption(Text* text, const std::vector<std::string>& table) {
    if (!text) return;
    text->text = InLanguage(table);
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    // A language without a font of its own keeps the font the label already has.
    if (index < AllLanguages::listFontLangA.size() && AllLanguages::listFontLangA[index])
        text->font = AllLanguages::listFontLangA[index];
}

void PageAchievement::Awake() {
    // The callback holds a Ref and tests it before use, because an answer can arrive after the
    // page has been destroyed.
    Ref<PageAchievement> self = this;
    if (ScoreClient* client = Client())
        client->onList = [self](ScoreBoard board, const std::vector<RankingRow>& rows) {
            if (self) self->ShowList(board, rows);
        };
}

void PageAchievement::Update() {
    if (Input::backPressed()) ButtonGoHomeClick();
}

void PageAchievement::CallStart() {
    ChangeAllLanguage();
    // Drops a blink still scheduled from an earlier opening. SetOffer(true) starts its own chain,
    // and two chains together would flip the colours twice per period.
    CancelInvoke("BlinkDoubleCoin");
    ShowValues();
    ShowHero();
    // Cleared after ShowValues and ShowHero have both read it. Opening the page again without a
    // new run then shows the totals, with no coin offer.
    Modules::showScorePlay = false;
    ShowLoadingPanels();
    // Requested last, when the captions and loading panels are already in their waiting state for
    // the answers.
    if (ScoreClient* client = Client()) client->PostScoreAndLists();
}

// textCoin shows the player's whole purse in both cases, while textHighCoin shows the run's coins
// after a run and the purse otherwise. The offer follows the same flag, so it opens just after a
// run.
void PageAchievement::ShowValues() {
    const bool afterRun = Modules::showScorePlay;
    const float score = afterRun ? Modules::scorePlayer : Modules::totalScore;
    const int coins = afterRun ? Modules::coinPlayer : Modules::totalCoin;
    SetOffer(afterRun);
    if (textKey) textKey->text = std::to_string(Modules::totalKey);
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    CountUp(textHighScore, score);
    // Only a ranked run's score counts, not the best score shown when the page is opened from the menu.
    if (_isTournament && afterRun) NamedCall::On(tournamentStart.get(), "RegisterNewScore", Mathf::RoundToInt(score));
    CountUp(textHighCoin, static_cast<float>(coins));
    if (fbScore) fbScore->text = Whole(Modules::totalScore);
    if (fbName) {
        // The player's own name may come from a social account: shown as typed.
        fbName->richText = false;
        // The literal text "Null" counts as no name, like an empty string, and gives the
        // translated placeholder.
        const bool named = !Modules::fbName.empty() && Modules::fbName != "Null";
        fbName->text = named ? Modules::fbName : InLanguage(AllLanguages::topNoName);
    }
}

void PageAchievement::ShowHero() {
    // The previous clone goes first, so reopening the page does not stack heroes. With no matching
    // hero, mainCharacter stays null and the spot is empty.
    if (mainCharacter) Destroy(mainCharacter.get());
    mainCharacter = nullptr;
    HeroController* hero = CurrentHero();
    if (!hero) return;
    // After a run the hero's stunned model is preferred if it has one; from the menu the normal
    // model is used. The chosen model may lack a HeroController, hence the test before the menu
    // animation is set up.
    const GameObject* model = Modules::showScorePlay && hero->modelIdelStun ? hero->modelIdelStun.get() : hero->gameObject();
    GameObject* clone = Instantiate(model, transform());
    clone->transform()->SetLocalPosition(pointShowHero);
    clone->transform()->SetLocalScale(scaleShowHero);
    clone->transform()->SetLocalEulerAngles(kHeroFacing);
    clone->SetActive(true);
    mainCharacter = clone;
    if (auto* shown = clone->GetComponent<HeroController>()) {
        shown->SetupShowMenu(2);
        shown->CallAniMenu(shown->aniIdleMenu, 1.0f, true);
    }
}

void PageAchievement::ShowLoadingPanels() {
    // A tab that already has a list keeps it visible while a new answer is on its way; the loading
    // text is for tabs with none. The friends tab has no board in this loop and gets the login
    // panel instead.
    for (ScoreBoard board : {ScoreBoard::country, ScoreBoard::world, ScoreBoard::multiplayer}) {
        const Tab tab = TabOf(board);
        if (*tab.shown) {
            Show(*tab.loading, false);
        } else {
            ShowLoading(*tab.loading);
        }
    }
    Show(panelFBLogin, true);
    Show(panelLoadingA, false);
}

void PageAchievement::ChangeAllLanguage() {
    SetCaption(textPlay.get(), AllLanguages::menuPlay);
    SetCaption(textScore.get(), AllLanguages::topScore);
    SetCaption(textDoubleCoin.get(), AllLanguages::topDoubleCoin);
    SetCaption(textNoName.get(), AllLanguages::topNoName);
    for (const Ref<Text>& t : {textTopFriendA, textTopFriendB, textTopFriendC}) SetCaption(t.get(), AllLanguages::topTopFriend);
    for (const Ref<Text>& t : {textTopCountryA, textTopCountryB, textTopCountryC})
        SetCaption(t.get(), AllLanguages::topTopCountry);
    for (const Ref<Text>& t : {textTopWorldA, textTopWorldB, textTopWorldC}) SetCaption(t.get(), AllLanguages::topTopWorld);
    for (const Ref<Text>& t : {textTopMultiplayerA, textTopMultiplayerB, textTopMultiplayerC})
        SetCaption(t.get(), AllLanguages::topTopMultiplayer);
    for (const Ref<Text>& t : {textLoadingA, textLoadingB, textLoadingC, textLoadingD})
        SetCaption(t.get(), AllLanguages::topLoading);
    SetCaption(textLoginFB.get(), AllLanguages::topLoginFacebook);
    SetCaption(textNoteBonus.get(), AllLanguages::topNoteGetStart);
    // SetCaption has just rewritten the whole text, so appending here does not pile up when the
    // language changes again.
    if (textNoteBonus) textNoteBonus->text += " 10000 " + InLanguage(AllLanguages::topNoteGetEnd);
}

// --- Coin doubling ------------------------------------------------------------------------------

void PageAchievement::SetOffer(bool open) {
    // CallReward tests this flag, so it is what permits a payment; the button's interactable state
    // just follows it.
    offerOpen_ = open;
    blinkOn_ = false;
    if (doubleCoin) doubleCoin->interactable = open;
    PaintOffer(colorBlinkCoinA, colorBlinkTextA);
    if (open) {
        BlinkDoubleCoin();
    } else {
        CancelInvoke("BlinkDoubleCoin");
    }
}

void PageAchievement::PaintOffer(const Color& button, const Color& text) {
    if (!doubleCoin) return;
    if (auto* image = doubleCoin->gameObject()->GetComponent<Image>()) image->color = button;
    for (Text* label : doubleCoin->gameObject()->GetComponentsInChildren<Text>(true)) label->color = text;
}

// Reschedules itself every half second, so a full A-B-A cycle takes one second. The chain has no
// end of its own: SetOffer(false), CallStart and OnDisable break it with CancelInvoke.
void PageAchievement::BlinkDoubleCoin() {
    blinkOn_ = !blinkOn_;
    if (blinkOn_) {
        PaintOffer(colorBlinkCoinB, colorBlinkTextB);
    } else {
        PaintOffer(colorBlinkCoinA, colorBlinkTextA);
    }
    Invoke("BlinkDoubleCoin", kBlinkSeconds);
}

// Pays nothing itself; it records which bonus was asked for. The coins are added in CallReward,
// when a granted result comes back.
void PageAchievement::DoubleCoins() {
    PlayButtonSound();
    Modules::itemBonusViewAds = "DoubleCoins";
}

void PageAchievement::CallReward(bool granted) {
    // One payment per run: a second completion report must not pay the coins again.
    if (!granted || !IsShown() || !offerOpen_) return;
    // Adds the run's coins once more and shows the doubled run. With 120 run coins and a purse of
    // 1000, the purse becomes 1120 and the run label counts to 240.
    Modules::totalCoin += Modules::coinPlayer;
    // Saved now: a doubling the player watched an advertisement for must survive a quit.
    Modules::SaveCoin();
    if (textCoin) textCoin->text = std::to_string(Modules::totalCoin);
    CountUp(textHighCoin, static_cast<float>(Modules::coinPlayer * 2));
    SetOffer(false);
}

// --- Lists --------------------------------------------------------------------------------------

PageAchievement::Tab PageAchievement::TabOf(ScoreBoard board) {
    switch (board) {
        case ScoreBoard::country:
            return {&listTempCountry, &parentListCountry, &panelLoadingC, &pointListCountry, &panelTopCountry,
                    &listAvatarCountry};
        case ScoreBoard::multiplayer:
            return {&listTempMultiplayer, &parentListMultiplayer, &panelLoadingD, &pointListMultiplayer,
                    &panelTopMultiplayer, &listAvatarMultiPlayer};
        // World leaves the switch and shares the final return, which also gives any other value a
        // valid tab.
        case ScoreBoard::world: break;
    }
    return {&listTempWorld, &parentListWorld, &panelLoadingB, &pointListWorld, &panelTopWorld, &listAvatarWorld};
}

// An empty answer leaves an earlier list and its textures untouched. With rows, the old list
// object is destroyed and a new one is built from the template at the tab's point.
void PageAchievement::ShowList(ScoreBoard board, const std::vector<RankingRow>& rows) {
    const Tab tab = TabOf(board);
    if (rows.empty()) {
        ShowLoading(*tab.loading);
        return;
    }
    if (!*tab.listTemplate || !*tab.parent) return;
    // One empty slot per row, filled by LoadAvatar as pictures arrive. Resizing here also drops
    // this page's hold on the previous list's textures.
    tab.avatars->assign(rows.size(), nullptr);
    if (*tab.shown) Destroy(tab.shown->get());
    GameObject* list = RankingListView::Build(**tab.listTemplate, rows, Modules::colorListLine,
                                              (*tab.parent)->transform(), *tab.point);
    *tab.shown = list;
    if (!list) return;
    const std::vector<GameObject*> shownRows = RankingListView::Rows(*list);
    // Pictures are loaded just while the page is active; a list arriving when it is hidden is
    // built without them. Index i pairs data with row object, so Rows must keep the order of the
    // data and return no more rows than it has.
    if (IsShown())
        for (size_t i = 0; i < shownRows.size(); ++i)
            StartCoroutine(LoadAvatar(rows[i].avatar, shownRows[i], board, i));
    Show(*tab.loading, false);
}

Routine PageAchievement::LoadAvatar(std::string address, Ref<GameObject> row, ScoreBoard board, size_t slot) {
    if (address == "Null") co_return;
    const std::shared_ptr<WebRequest> request = WebRequests::GetPicture(address);
    while (!request->isDone()) co_await WaitForSeconds(kAvatarCheckSeconds);
    const PixelImage* picture = request->image();
    // A newer list may have replaced this row during the download; its Ref is then empty and the
    // picture is dropped.
    if (!request->succeeded() || !picture || !row) co_return;
    std::vector<std::shared_ptr<Texture>>& avatars = *TabOf(board).avatars;
    // Checked after the wait, since a later answer with fewer rows shrinks the vector.
    if (slot >= avatars.size()) co_return;
    const PixelImage cut = ImageCodec::CutAvatar(*picture);
    std::shared_ptr<Texture> texture = Texture::Create(cut.width, cut.height, cut.pixels.data());
    avatars[slot] = texture;
    Transform* avatar = row->transform()->Find("Avatar");
    if (Image* image = avatar ? avatar->gameObject()->GetComponent<Image>() : nullptr)
        image->sprite = Sprite::Create(texture);
}

// --- Tabs ---------------------------------------------------------------------------------------

void PageAchievement::ShowTab(GameObject* visible) {
    const std::pair<Ref<GameObject>*, Ref<Image>*> tabs[] = {{&parentListFriend, &tabFriend},
                                                             {&parentListCountry, &tabCountry},
                                                             {&parentListWorld, &tabWorld},
                                                             {&parentListMultiplayer, &tabMultiplayer}};
    for (const auto& [list, button] : tabs) {
        // Tabs are told apart by object identity: the list passed in is shown and lit, the others
        // are hidden and dimmed.
        const bool on = list->get() == visible;
        Show(*list, on);
        if (*button) (*button)->color = on ? colorTabOn : colorTabOff;
    }
    PlayButtonSound();
}

void PageAchievement::ButtonTopFacebookClick() { ShowTab(parentListFriend.get()); }
void PageAchievement::ButtonTopCountryClick() { ShowTab(parentListCountry.get()); }
void PageAchievement::ButtonTopWorldClick() { ShowTab(parentListWorld.get()); }
void PageAchievement::ButtonTopMultiplayerClick() { ShowTab(parentListMultiplayer.get()); }
void PageAchievement::ButtonLoginFacebook() { PlayButtonSound(); }

// --- Leaving ------------------------------------------------------------------------------------

void PageAchievement::LeavePage() {
    Show(Modules::containMainGame, true);
    Show(Modules::containAchievement, false);
}

void PageAchievement::ButtonPlayClick() {
    auto* gate = tournamentStart ? tournamentStart->GetComponent<TournamentGate>() : nullptr;
    Ref<PageAchievement> self = this;
    // If the gate reports that it is waiting for the balance, this click ends here and the
    // callback repeats it later. The callback checks that the page still exists and is active, so
    // a player who has left is not thrown into a race.
    if (_isTournament && gate && gate->WaitForBalance([self] {
            if (self && self->gameObject()->activeInHierarchy()) self->ButtonPlayClick();
        }))
        return;
    // Tested after the balance wait, so a repeated click passes the daily limit check too.
    if (_isTournament && gate && gate->IsReachedMaxGamesToday()) {
        Debug::Log("Reached Max Games Today");
        return;
    }
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Set before the page switch, so the main page already finds it when it is activated and
    // called below.
    Modules::autoTapPlay = true;
    LeavePage();
    if (!pageMainGame) return;
    // A finished game has to be reset before it can be played again; otherwise the main page goes
    // on from its current state.
    if (Modules::statusGame == StatusGame::over) {
        pageMainGame->ResetGame();
    } else {
        pageMainGame->CheckTapNow();
    }
}

void PageAchievement::ButtonGoHomeClick() {
    PlayButtonSound();
    LeavePage();
    // Unlike the play button, this leaves an unfinished game as it is and does not set
    // autoTapPlay.
    if (pageMainGame && Modules::statusGame == StatusGame::over) pageMainGame->ResetGame();
}

void PageAchievement::ButtonShopClick() {
    PlayButtonSound();
    Show(Modules::containShopItem, true);
    Show(Modules::containAchievement, false);
    // Sent after the shop is activated, so its CallStart runs on a visible page.
    NamedCall::OnChild(Modules::containShopItem.get(), "MainCamera", "CallStart");
}

// Looks at the whole parent chain, so the page counts as hidden when its root is switched off.
bool PageAchievement::IsShown() const { return gameObject()->activeInHierarchy(); }

ScoreClient* PageAchievement::Client() const { return GetComponent<ScoreClient>(); }

const MethodTable* PageAchievement::Methods() const {
    // These strings are the names used by Invoke, CancelInvoke and NamedCall. Renaming
    // "BlinkDoubleCoin" or "CallStart" here means changing the callers' strings as well.
    static const MethodTable t = MethodTable::Of<PageAchievement>()
                                     .Add("CallStart", &PageAchievement::CallStart)
                                     .Add("ChangeAllLanguage", &PageAchievement::ChangeAllLanguage)
                                     .Add("DoubleCoins", &PageAchievement::DoubleCoins)
                                     .Add("CallReward", &PageAchievement::CallReward)
                                     .Add("BlinkDoubleCoin", &PageAchievement::BlinkDoubleCoin)
                                     .Add("ButtonTopFacebookClick", &PageAchievement::ButtonTopFacebookClick)
                                     .Add("ButtonTopCountryClick", &PageAchievement::ButtonTopCountryClick)
                                     .Add("ButtonTopWorldClick", &PageAchievement::ButtonTopWorldClick)
                                     .Add("ButtonTopMultiplayerClick", &PageAchievement::ButtonTopMultiplayerClick)
                                     .Add("ButtonLoginFacebook", &PageAchievement::ButtonLoginFacebook)
                                     .Add("ButtonPlayClick", &PageAchievement::ButtonPlayClick)
                                     .Add("ButtonGoHomeClick", &PageAchievement::ButtonGoHomeClick)
                                     .Add("ButtonShopClick", &PageAchievement::ButtonShopClick);
    return &t;
}

}  // namespace kv
