/*
 * Fills the shop with labels and totals when it opens and routes its buttons. CallStart reloads
 * the texts, rows and totals, so it belongs to each showing of the page. Play and home both leave
 * through LeaveToMainGame and differ in autoTapPlay, which play sets and home leaves alone. In a
 * tournament, play first passes through TournamentGate, which gets GoPlay as a callback. Labels
 * come from tables matched to the row lists by index, and a list shorter than its table is filled
 * as far as it goes.
 */
#include "meta/PageShopItems.h"

#include "meta/BuyItemController.h"
#include "meta/DialogText.h"
#include "meta/EffectUpScore.h"
#include "meta/UpgradesController.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"
#include "run/NamedCall.h"
#include "run/PageMainGame.h"
#include "run/TournamentGate.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

using FontSet = DialogText::FontSet;

// Totals are digits, drawn in the page's own font whatever the language.
void SetShopNumber(const Ref<Text>& label, const std::string& value) {
    if (label) label->text = value;
}

void ShowShopPart(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetAt(const std::vector<Ref<Text>>& labels, size_t i, const std::vector<std::string>& table, FontSet fonts) {
    if (i < labels.size()) DialogText::Set(labels[i], table, fonts);
}

}  // namespace

void PageShopItems::CallStart() {
    // The tournament scene hands its game limit to the main page; the shop follows it.
    if (pageMainGame && !tournamentStart) {
        // Taken over only until tournamentStart is set, so later openings keep it; the OR keeps a
        // flag already set on this page.
        _isTournament = _isTournament || pageMainGame->_isTournament;
        tournamentStart = pageMainGame->tournamentStart;
    }
    ChangeAllLanguage();
    // The argument true includes inactive children, so upgrade rows on a hidden tab are loaded
    // too.
    if (Modules::containShopItem)
        for (auto* row : Modules::containShopItem->GetComponentsInChildren<UpgradesController>(true)) row->LoadDataNow();
    UpdateCoins();
    UpdateKeys();
    if (!textHighScore) return;
    // With a counter the score is handed over unrounded to StartEffect; a plain label gets the
    // nearest whole number at once.
    if (auto* counter = textHighScore->GetComponent<EffectUpScore>())
        counter->StartEffect(Modules::totalScore);
    else
        textHighScore->text = std::to_string(Mathf::RoundToInt(Modules::totalScore));
}

void PageShopItems::UpdateCoins() { SetShopNumber(textCoin, std::to_string(Modules::totalCoin)); }
void PageShopItems::UpdateKeys() { SetShopNumber(textKey, std::to_string(Modules::totalKey)); }

void PageShopItems::Update() {
    if (Input::backPressed()) ButtonGoHomeClick();
}

void PageShopItems::ButtonBuyItemClick() { ShowTab(true); }
void PageShopItems::ButtonUpgradesClick() { ShowTab(false); }

void PageShopItems::ShowTab(bool items) {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    ShowShopPart(panelBuyItem, items);
    ShowShopPart(panelUpgrades, !items);
}

void PageShopItems::ButtonPlayClick() {
    if (_isTournament && tournamentStart) {
        // The tournament takes this run's game now; the menu's play does not charge it again.
        Ref<PageShopItems> self(this);
        // The start is handed over as a callback and the method returns, so the game does not
        // begin here directly. The Ref lets the callback do nothing if the page is gone by then.
        TournamentGate::PlayFromShop(tournamentStart.get(), [self] {
            if (self) self->GoPlay();
        });
        return;
    }
    GoPlay();
}

void PageShopItems::GoPlay() {
    Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    // Set before either call into the main page, so both find it.
    Modules::autoTapPlay = true;
    // Read before the pages switch, so the choice below rests on the state at the tap. A finished
    // run is reset; any other state goes on to CheckTapNow.
    const bool over = Modules::statusGame == StatusGame::over;
    LeaveToMainGame();
    if (!pageMainGame) return;
    if (over)
        pageMainGame->ResetGame();
    else
        pageMainGame->CheckTapNow();
}

void PageShopItems::ButtonGoHomeClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    LeaveToMainGame();
    // Home resets only a finished run; otherwise the main page is just shown again.
    if (pageMainGame && Modules::statusGame == StatusGame::over) pageMainGame->ResetGame();
}

void PageShopItems::ButtonRankClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    ShowShopPart(Modules::containAchievement, true);
    ShowShopPart(Modules::containShopItem, false);
    // The achievement page is made active before its CallStart is run by name on its child.
    NamedCall::OnChild(Modules::containAchievement.get(), "MainCamera", "CallStart");
}

void PageShopItems::LeaveToMainGame() {
    ShowShopPart(Modules::containMainGame, true);
    ShowShopPart(Modules::containShopItem, false);
}

void PageShopItems::ChangeAllLanguage() {
    DialogText::Set(textTabBuyItemA, AllLanguages::shopBuyItem);
    DialogText::Set(textTabBuyItemB, AllLanguages::shopBuyItem);
    DialogText::Set(textTabUpgradesA, AllLanguages::shopUpgrades);
    DialogText::Set(textTabUpgradesB, AllLanguages::shopUpgrades);
    DialogText::Set(textSingleUse, AllLanguages::shopSingleUse);
    DialogText::Set(textPlay, AllLanguages::menuPlay);
    for (const Ref<Text>& buy : textButtonBuy) DialogText::Set(buy, AllLanguages::shopButtonBuy);

    // Order matters: entry i belongs to the row with code i + 2, so the second entry, the chest
    // box, is code 3. Names and details must stay in step, and the loop bound of 4 must change
    // with them.
    const std::vector<std::string>* singleNames[] = {&AllLanguages::shopHoverboard, &AllLanguages::shopChestBox,
                                                     &AllLanguages::shopHeadStart, &AllLanguages::shopScoreBooster};
    const std::vector<std::string>* singleDetails[] = {&AllLanguages::shopDetailHoverboard, &AllLanguages::shopDetailChestbox,
                                                       &AllLanguages::shopDetailHeadstart, &AllLanguages::shopDetailScoreBooster};
    for (size_t i = 0; i < 4; ++i) {
        SetAt(textNameSingle, i, *singleNames[i], FontSet::A);
        SetAt(textDetailSingle, i, *singleDetails[i], FontSet::B);
    }
    const std::vector<std::string>* upgradeNames[] = {&AllLanguages::shopJetpack, &AllLanguages::shopSneaker,
                                                      &AllLanguages::shopCoinMagnet, &AllLanguages::shop2xMultiplier,
                                                      &AllLanguages::shopHoverbike, &AllLanguages::shopHoverboard};
    for (size_t i = 0; i < 6; ++i) {
        SetAt(textNameUpgrade, i, *upgradeNames[i], FontSet::A);
        // The detail is a shared phrase followed by the upgrade's own name, so a new upgrade needs
        // a name but no detail table.
        if (i < textDetailUpgrade.size())
            DialogText::SetValue(textDetailUpgrade[i],
                                 DialogText::Localized(AllLanguages::shopDetailUpgrades) + " " +
                                     DialogText::Localized(*upgradeNames[i]),
                                 FontSet::B);
    }
    // Counts are reloaded here, so CallStart, which passes through this method, needs no loop of
    // its own for them.
    for (const Ref<GameObject>& row : listSingleItems)
        if (row)
            if (auto* count = row->GetComponent<BuyItemController>()) count->LoadDataNow();
}

const MethodTable* PageShopItems::Methods() const {
    static const MethodTable t = MethodTable::Of<PageShopItems>()
                                     .Add("CallStart", &PageShopItems::CallStart)
                                     .Add("UpdateCoins", &PageShopItems::UpdateCoins)
                                     .Add("UpdateKeys", &PageShopItems::UpdateKeys)
                                     .Add("ButtonBuyItemClick", &PageShopItems::ButtonBuyItemClick)
                                     .Add("ButtonUpgradesClick", &PageShopItems::ButtonUpgradesClick)
                                     .Add("ButtonPlayClick", &PageShopItems::ButtonPlayClick)
                                     .Add("ButtonGoHomeClick", &PageShopItems::ButtonGoHomeClick)
                                     .Add("ButtonRankClick", &PageShopItems::ButtonRankClick)
                                     .Add("ChangeAllLanguage", &PageShopItems::ChangeAllLanguage);
    return &t;
}

}  // namespace kv
