/*
 * Runs the shop page where the player looks at heroes and boards, buys them and picks the ones to
 * use. Opening a tab empties its list, which FixedUpdate refills one entry per step, and shows the
 * chosen item as a preview. The codes ending in Choose are what the player is looking at, while
 * Modules holds what is in use, owned and saved. Buying or picking sets Modules::statusGame to
 * over, and the play and home buttons read that to decide whether the main page must rebuild. The
 * board preview dresses the hero preview, so a hero has to be loaded first.
 */
#include "meta/PageConstructHero.h"

#include <algorithm>

#include "meta/ChangeImageClick.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/HeroController.h"
#include "run/NamedCall.h"
#include "run/PageMainGame.h"
#include "run/RotateZModels.h"
#include "run/SkisController.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace kv {
namespace {

const Vector3 kHeroFacing{0.0f, 180.0f, 0.0f};
const Vector3 kRidingFacing{20.0f, 180.0f, 0.0f};
const Vector3 kBoardThumbnailAngles{50.0f, -215.0f, -10.0f};
// How long the "not enough" message stays on a buy button before its label comes back.
constexpr float kErrorSeconds = 1.0f;
const Color kShown{1.0f, 1.0f, 1.0f, 1.0f};
const Color kHidden{1.0f, 1.0f, 1.0f, 0.0f};

void PlayButtonSound() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void ShowHeroPart(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

const std::string& InLanguage(const std::vector<std::string>& table) {
    // The empty string is static because the function returns a reference. A negative language
    // index turns into a huge size_t and ends up here too.
    static const std::string none;
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    return index < table.size() ? table[index] : none;
}

void SetFont(const Ref<Text>& text, const std::vector<std::shared_ptr<Font>>& fonts) {
    // A language without a font of its own leaves the label with the one it has.
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    if (text && index < fonts.size() && fonts[index]) text->font = fonts[index];
}

void SetCaption(const Ref<Text>& text, const std::vector<std::string>& table) {
    if (!text) return;
    text->text = InLanguage(table);
    SetFont(text, AllLanguages::listFontLangA);
}

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

std::string Note(const std::vector<std::vector<std::string>>& table, int note) {
    // The outer index picks the note and the inner one the language. An unknown note gives an
    // empty text, which clears the label.
    if (note < 0 || static_cast<size_t>(note) >= table.size()) return "";
    return InLanguage(table[static_cast<size_t>(note)]);
}

// Rounds halves away from zero, since the cast alone would cut the fraction off: 99.5 becomes 100,
// 2.4 becomes 2 and -2.5 becomes -3.
std::string Whole(float value) { return std::to_string(static_cast<long long>(value + (value >= 0 ? 0.5f : -0.5f))); }

bool Owns(const std::vector<std::string>& unlocked, const std::string& code) {
    return std::find(unlocked.begin(), unlocked.end(), code) != unlocked.end();
}

// The button label of an item: its price, or "selected" when in use, or "unlocked" when owned.
std::string PriceLabel(float cost, const std::string& code, const std::string& codeUse,
                       const std::vector<std::string>& unlocked) {
    // The item in use is tested first, because it is normally owned as well and would otherwise
    // read "unlocked". An item of cost 1500 that is neither gives "1500", and Buy later parses
    // that text back into the price.
    if (code == codeUse) return InLanguage(AllLanguages::heroSelected);
    if (Owns(unlocked, code)) return InLanguage(AllLanguages::heroUnlocked);
    return Whole(cost);
}

// Gives null for an index past the end, an empty slot or an object without the component, so
// callers have one thing to test.
HeroController* HeroAt(size_t i) {
    const auto& list = Modules::listHeroUse;
    return i < list.size() && list[i] ? list[i]->GetComponent<HeroController>() : nullptr;
}

SkisController* SkisAt(size_t i) {
    const auto& list = Modules::listSkisUse;
    return i < list.size() && list[i] ? list[i]->GetComponent<SkisController>() : nullptr;
}

// The first match wins, and -1 means the code is not in the catalogue. An index returned from here
// has a component behind it, which is why callers use HeroAt on it without a null check.
int IndexOfHero(const std::string& code) {
    for (size_t i = 0; i < Modules::listHeroUse.size(); ++i)
        if (HeroController* h = HeroAt(i); h && h->idHero == code) return static_cast<int>(i);
    return -1;
}

int IndexOfSkis(const std::string& code) {
    for (size_t i = 0; i < Modules::listSkisUse.size(); ++i)
        if (SkisController* s = SkisAt(i); s && s->idSkis == code) return static_cast<int>(i);
    return -1;
}

// A display copy: no physics body, no shadow, no collisions, one looping menu clip.
void MenuCopy(HeroController* hero, const std::string& clip) {
    if (!hero) return;
    hero->SetupShowMenu(2);
    if (hero->myCollider) hero->myCollider->SetActive(false);
    hero->CallAniMenu(clip, 1.0f, true);
}

}  // namespace

// One tab's fields bundled by reference, so that ClearList, StepList and BuildEntry serve heroes
// and boards with the same code. Writing through a const List still changes the page, because
// const does not reach through the references. It is built anew for each call and must not outlive
// the page.
struct PageConstructHero::List {
    Ref<GameObject>& content;
    Ref<GameObject>& itemTemp;
    const std::vector<Ref<GameObject>>& templates;
    Vector3& pointShowThum;
    Vector3& scaleShowThum;
    std::string& codeChoose;
    int& indexChoose;
    bool& mesLoadList;
    int& runLoadList;
    std::vector<float>& valueScroll;
    bool heroes;
};

PageConstructHero::List PageConstructHero::HeroList() {
    // Filled by position, so the order has to follow the fields of List; the hero and board
    // members have matching types, and a mix-up between them would compile.
    return {contentHero,   itemTempHero,    Modules::listHeroUse, pointShowThumHero, scaleShowThumHero,
            codeHeroChoose, indexChooseHero, mesLoadListHero,      runLoadListHero,   valueScrollHero, true};
}

PageConstructHero::List PageConstructHero::SkisList() {
    return {contentSkis,   itemTempSkis,    Modules::listSkisUse, pointShowThumSkis, scaleShowThumSkis,
            codeSkisChoose, indexChooseSkis, mesLoadListSkis,      runLoadListSkis,   valueScrollSkis, false};
}

// The page's parent is the object that holds the previews and is hidden on leaving; a page without
// a parent stands in for it itself.
GameObject* PageConstructHero::PageRoot() const {
    Transform* parent = transform()->parent();
    return parent ? parent->gameObject() : gameObject();
}

// --- Opening and language -----------------------------------------------------------------------

void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    // An error still on show would hand its red on as the label's normal colour.
    if (textValueHero && !showErrorHero) colorOriginButBuyHero = textValueHero->color;
    if (textValueSkis && !showErrorSkis) colorOriginButBuySkis = textValueSkis->color;
    SetText(textKey, std::to_string(Modules::totalKey));
    SetText(textCoin, std::to_string(Modules::totalCoin));
    // Looking starts again from the items in use, dropping whatever was highlighted on the last
    // visit. This has to come before the tab is opened below, which looks up codeHeroChoose.
    codeHeroChoose = Modules::codeHeroUse;
    codeSkisChoose = Modules::codeSkisUse;
    if (textHighScore) {
        textHighScore->text = Whole(Modules::totalScore);
        NamedCall::On(textHighScore->gameObject(), "StartEffect", Modules::totalScore);
    }
    // Opens on the hero tab without the click sound, since the player pressed no tab. It also
    // creates the hero copy that the board tab needs.
    ButtonBuyHeroClick(false);
}

void PageConstructHero::ChangeAllLanguage() {
    SetCaption(textPlay, AllLanguages::menuPlay);
    SetCaption(textCharactersA, AllLanguages::heroCharacters);
    SetCaption(textCharactersB, AllLanguages::heroCharacters);
    SetCaption(textHoverboardA, AllLanguages::heroHoverboard);
    SetCaption(textHoverboardB, AllLanguages::heroHoverboard);
    // Notes and price labels get just their font here; their words depend on the chosen item and
    // are written by LoadHeroChoose and LoadSkisChoose.
    SetFont(textNoteHero, AllLanguages::listFontLangB);
    SetFont(textNoteSkis, AllLanguages::listFontLangB);
    SetFont(textValueHero, AllLanguages::listFontLangA);
    SetFont(textValueSkis, AllLanguages::listFontLangA);
}

// --- Tabs and lists -----------------------------------------------------------------------------

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) PlayButtonSound();
    ShowHeroPart(panelBuyHero, true);
    ShowHeroPart(panelBuySkis, false);
    // This empties the list and asks for a refill in the coming fixed steps, while the preview
    // below appears at once.
    LoadListHero();
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) PlayButtonSound();
    ShowHeroPart(panelBuySkis, true);
    ShowHeroPart(panelBuyHero, false);
    LoadListSkis();
    // Puts the board under the hero copy left by the hero tab. Going back to that tab makes a
    // fresh copy, which drops the board and the riding pose.
    LoadSkisChoose();
}

void PageConstructHero::LoadListHero() { ClearList(HeroList()); }
void PageConstructHero::LoadListSkis() { ClearList(SkisList()); }

void PageConstructHero::ClearList(const List& list) {
    if (list.content) {
        // Taken out of the list at once, so the entries built from this step on are the only ones.
        std::vector<GameObject*> old;
        // The children are copied out first, because unparenting an entry changes the very list
        // this loop walks.
        for (Transform* child : list.content->transform()->children()) old.push_back(child->gameObject());
        for (GameObject* entry : old) {
            // Hidden and unparented right away, as Destroy takes effect later and the entry would
            // otherwise still show.
            entry->SetActive(false);
            entry->transform()->SetParent(nullptr);
            Destroy(entry);
        }
    }
    // Starts the refill from the first template, so reopening a tab halfway through a build gives
    // no doubled entries.
    list.mesLoadList = true;
    list.runLoadList = 0;
}

void PageConstructHero::FixedUpdate() {
    StepList(HeroList());
    StepList(SkisList());
}

void PageConstructHero::StepList(const List& list) {
    // Building one entry per fixed step spreads the cost of the copies over several steps. With 5
    // templates, steps one to five build entries 0 to 4, and the sixth finds none left, clears the
    // flag and scrolls.
    if (!list.mesLoadList) return;
    if (list.runLoadList < static_cast<int>(list.templates.size())) {
        BuildEntry(list, list.runLoadList);
        list.runLoadList += 1;
        return;
    }
    list.mesLoadList = false;
    auto* rect = list.content ? list.content->GetComponent<RectTransform>() : nullptr;
    // Scrolling waits for the last entry because BuildEntry sets indexChoose when it comes to the
    // chosen item. A list with no scroll value for that index stays where it is.
    const auto index = static_cast<size_t>(list.indexChoose);
    if (rect && list.indexChoose >= 0 && index < list.valueScroll.size())
        rect->anchoredPosition.x = list.valueScroll[index];
}

void PageConstructHero::BuildEntry(const List& list, int index) {
    GameObject* source = list.templates[static_cast<size_t>(index)].get();
    // An empty slot makes no entry, yet StepList still counts it, so later indexes keep matching
    // the templates and valueScroll.
    if (!list.content || !list.itemTemp || !source) return;
    GameObject* entry = Instantiate(list.itemTemp.get(), list.content->transform());
    entry->transform()->SetLocalPosition(Vector3(0.0f));
    entry->transform()->SetLocalRotation(Quaternion(1, 0, 0, 0));
    entry->SetActive(true);
    auto* look = entry->GetComponent<ChangeImageClick>();
    // One of these two is null by the kind of list. If the template lacks the expected component,
    // both are null and the code stays empty.
    auto* hero = list.heroes ? source->GetComponent<HeroController>() : nullptr;
    auto* skis = list.heroes ? nullptr : source->GetComponent<SkisController>();
    const std::string code = hero ? hero->idHero : skis ? skis->idSkis : "";
    // ResetButtonList compares this code to tell the chosen entry from the others.
    if (look) look->codeObject = code;
    entry->SetName((list.heroes ? "Hero" : "Skis") + code);

    GameObject* thumbnail = Instantiate(source, list.pointShowThum, Quaternion(1, 0, 0, 0), nullptr);
    thumbnail->transform()->SetLocalScale(list.scaleShowThum);
    thumbnail->SetActive(true);
    if (list.heroes) {
        thumbnail->transform()->SetLocalEulerAngles(kHeroFacing);
        // The clip name comes from the template's component, and a template without one passes an
        // empty name.
        MenuCopy(thumbnail->GetComponent<HeroController>(), hero ? hero->aniIdleMenu : "");
    } else {
        thumbnail->transform()->SetLocalEulerAngles(kBoardThumbnailAngles);
        auto* turner = thumbnail->AddComponent<RotateZModels>();
        // Taken after the angles are set, so the turner starts from the tilted pose and not from
        // the template's own.
        turner->originAngle = thumbnail->transform()->localEulerAngles();
    }
    Modules::SetLayer(thumbnail, "MCG-Hero", true);

    const auto& children = entry->transform()->children();
    // The badge is the entry's first child. It is looked up before the thumbnail is attached, or
    // an entry template without children would offer the thumbnail in its place.
    Image* badge = children.empty() ? nullptr : children[0]->gameObject()->GetComponent<Image>();
    const std::shared_ptr<Sprite>& sale = hero ? hero->iconSale : skis ? skis->iconSale : nullptr;
    if (badge) {
        badge->sprite = sale;
        // With no sale sprite the badge turns transparent instead of being switched off, so it
        // keeps its place as first child.
        badge->color = sale ? kShown : kHidden;
    }
    // Passing false lets the position, scale and angles set above count relative to the entry.
    thumbnail->transform()->SetParent(entry->transform(), false);

    if (!look) return;
    if (code == list.codeChoose) {
        look->OpenImageFront();
        // StepList uses this index to scroll to the chosen item once the list is complete.
        list.indexChoose = index;
    } else {
        look->CloseImageFront();
    }
}

// --- Previews -----------------------------------------------------------------------------------

void PageConstructHero::ShowSale(const Ref<Image>& badge, const std::shared_ptr<Sprite>& sale) {
    if (!badge) return;
    badge->sprite = sale;
    badge->color = sale ? kShown : kHidden;
}

void PageConstructHero::LoadHeroChoose() {
    // The old copy goes before the lookup, so an unknown code leaves the page without a preview
    // but with its previous texts.
    if (heroChooseShow) Destroy(heroChooseShow.get());
    heroChooseShow = nullptr;
    const int i = IndexOfHero(codeHeroChoose);
    if (i < 0) return;
    HeroController* source = HeroAt(static_cast<size_t>(i));
    GameObject* shown = Instantiate(source->gameObject(), pointShowHero, Quaternion(1, 0, 0, 0), nullptr);
    shown->SetActive(true);
    heroChooseShow = shown;
    Modules::SetLayer(shown, "MCG-Hero", true);
    shown->transform()->SetParent(PageRoot()->transform(), true);
    // Scale and angles are set after the parenting, so they hold relative to the page root.
    shown->transform()->SetLocalScale(scaleShowHero);
    shown->transform()->SetLocalEulerAngles(kHeroFacing);
    MenuCopy(shown->GetComponent<HeroController>(), source->aniIdleMenu);

    ShowSale(iconHeroSale, source->iconSale);
    SetText(textNoteHero, Note(AllLanguages::heroInfoHero, source->noteHero));
    SetText(textValueHero, PriceLabel(source->costHero, codeHeroChoose, Modules::codeHeroUse, Modules::listHeroUnlock));
    // Remembered for ResetValueOriginHero. If the player picks another hero while an error shows,
    // the pending reset then writes this hero's label and not the earlier one's.
    if (textValueHero) valueOriginButBuyHero = textValueHero->text;
    // audioHero runs parallel to listHeroUse, and a hero beyond its end has no sound.
    if (static_cast<size_t>(i) < audioHero.size()) PlayAudioHero(audioHero[static_cast<size_t>(i)]);
}

void PageConstructHero::LoadSkisChoose() {
    const int i = IndexOfSkis(codeSkisChoose);
    if (i < 0) return;
    SkisController* board = SkisAt(static_cast<size_t>(i));
    // Without a hero copy no board is shown, but the sale badge, note and price below are still
    // filled in.
    if (heroChooseShow) {
        GameObject* shown = heroChooseShow.get();
        shown->transform()->SetParent(PageRoot()->transform(), true);
        // Set as a world position, unlike the scale and angles that follow, so parenting to the
        // page root does not shift it.
        shown->transform()->SetPosition(pointShowSkis);
        shown->transform()->SetLocalScale(scaleShowSkis);
        shown->transform()->SetLocalEulerAngles(kRidingFacing);
        if (auto* hero = shown->GetComponent<HeroController>()) {
            // Points the copy at the board's template; SetModelUseItem below takes the model to
            // attach from here.
            hero->mySkis = board->gameObject();
            MenuCopy(hero, hero->aniRunSkis);
            // The old board is hidden at once: its removal only lands at the end of the frame.
            Modules::HideModelUseItem(shown, "Skis");
            // The old board is removed by its "Skis" name before the new one is attached under
            // that same name, so the order matters.
            Modules::RemoveModelUseItem(shown, "Skis");
            Modules::SetModelUseItem(shown, hero->codeBody, hero->mySkis.get(), "Skis", true);
            // Repeated because the new board was not yet part of the copy when LoadHeroChoose set
            // the layer.
            Modules::SetLayer(shown, "MCG-Hero", true);
            // These parts stay hidden while riding and return with the next LoadHeroChoose, which
            // copies the template again.
            for (const Ref<GameObject>& part : hero->listObjectHide)
                if (part) part->SetActive(false);
        }
    }
    ShowSale(iconSkisSale, board->iconSale);
    SetText(textNoteSkis, Note(AllLanguages::heroInfoHoverboard, board->noteSkis));
    SetText(textValueSkis, PriceLabel(board->costSkis, codeSkisChoose, Modules::codeSkisUse, Modules::listSkisUnlock));
    // Kept for ResetValueOriginSkis, as the hero tab does for its own label.
    if (textValueSkis) valueOriginButBuySkis = textValueSkis->text;
}

void PageConstructHero::PlayAudioHero(const std::shared_ptr<AudioClip>& audioPlay) {
    if (!audioPlayer) return;
    // The clip is assigned even when it is null or sound is off, so the player does not hold on to
    // the previous hero's.
    audioPlayer->clip = audioPlay;
    // The hero sounds follow the game's sound setting like every other effect.
    if (audioPlay && Modules::volumeAction >= 1) audioPlayer->Play();
}

// --- Choosing in a list -------------------------------------------------------------------------

void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
    PlayButtonSound();
    // The choice changes before the preview loads, because LoadHeroChoose takes its code from this
    // field. Nothing is bought or saved yet; that waits for the coin button.
    codeHeroChoose = codeHero;
    LoadHeroChoose();
    ResetButtonListHero(codeHero);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
    PlayButtonSound();
    codeSkisChoose = codeSkis;
    LoadSkisChoose();
    ResetButtonListSkis(codeSkis);
}

void PageConstructHero::ResetButtonListHero(const std::string& codeActive) { ResetButtonList(contentHero, codeActive); }
void PageConstructHero::ResetButtonListSkis(const std::string& codeActive) { ResetButtonList(contentSkis, codeActive); }

void PageConstructHero::ResetButtonList(const Ref<GameObject>& content, const std::string& codeActive) {
    if (!content) return;
    // Closes the highlight of the entries with another code. The matching entry is left as it is
    // and not opened here.
    for (Transform* child : content->transform()->children())
        if (auto* look = child->gameObject()->GetComponent<ChangeImageClick>(); look && look->codeObject != codeActive)
            look->CloseImageFront();
}

// --- Buy or choose ------------------------------------------------------------------------------

bool PageConstructHero::Buy(const Ref<Text>& label, std::vector<std::string>& unlocked, const std::string& code,
                            std::string& codeUse, void (*saveUse)(), void (*saveUnlocked)()) {
    // The price is read back from the button label, so the label must hold the number PriceLabel
    // wrote when this runs.
    const int price = Modules::IntParseFast(label ? label->text : "");
    // Having exactly the price is enough. With 2000 coins and a label of "1500", 500 remain; with
    // 1499 nothing changes and the caller shows the error.
    if (Modules::totalCoin < price) return false;
    Modules::totalCoin -= price;
    unlocked.push_back(code);
    codeUse = code;
    {
        // Coins, the unlock list and the item in use reach the file in one replace: all or none.
        SaveLoadData::Batch batch;
        Modules::SaveCoin();
        saveUnlocked();
        saveUse();
    }
    SetText(textCoin, std::to_string(Modules::totalCoin));
    // The code is now the one in use, so the label says what PriceLabel would give on the next
    // load.
    SetText(label, InLanguage(AllLanguages::heroSelected));
    return true;
}

void PageConstructHero::ButtonCoinHeroClick() {
    // While the error is up the label holds a message and not a price, so presses are ignored
    // until ResetValueOriginHero. This also keeps a second reset from being queued.
    if (showErrorHero) return;
    PlayButtonSound();
    // Only a catalogue item can be bought or chosen, whatever the label last said.
    if (IndexOfHero(codeHeroChoose) < 0) return;
    // An owned hero is put to use without touching the coins or the unlock list.
    if (Owns(Modules::listHeroUnlock, codeHeroChoose)) {
        SetText(textValueHero, InLanguage(AllLanguages::heroSelected));
        Modules::codeHeroUse = codeHeroChoose;
        Modules::SaveBodyHero();
    } else if (!Buy(textValueHero, Modules::listHeroUnlock, codeHeroChoose, Modules::codeHeroUse,
                    &Modules::SaveBodyHero, &Modules::SaveListHeroUnlock)) {
        // Too few coins: the hero in use and statusGame stay as they were, so leaving the page
        // causes no rebuild on this account.
        ShowMessageErrorHero(InLanguage(AllLanguages::heroNotEnough));
        return;
    }
    // The label to restore is now "selected", replacing the price or "unlocked" from before.
    if (textValueHero) valueOriginButBuyHero = textValueHero->text;
    Modules::statusGame = StatusGame::over;  // the main page rebuilds with the new hero
}

void PageConstructHero::ButtonCoinSkisClick() {
    if (showErrorSkis) return;
    PlayButtonSound();
    // The same steps as for a hero, with the board's own label, lists and error flag, so an error
    // on one tab does not block the other.
    if (IndexOfSkis(codeSkisChoose) < 0) return;
    if (Owns(Modules::listSkisUnlock, codeSkisChoose)) {
        SetText(textValueSkis, InLanguage(AllLanguages::heroSelected));
        Modules::codeSkisUse = codeSkisChoose;
        Modules::SaveSkisHero();
    } else if (!Buy(textValueSkis, Modules::listSkisUnlock, codeSkisChoose, Modules::codeSkisUse,
                    &Modules::SaveSkisHero, &Modules::SaveListSkisUnlock)) {
        ShowMessageErrorSkis(InLanguage(AllLanguages::heroNotEnough));
        return;
    }
    if (textValueSkis) valueOriginButBuySkis = textValueSkis->text;
    // Picking a board that is already in use sets this too, and the main page then rebuilds all
    // the same.
    Modules::statusGame = StatusGame::over;
}

void PageConstructHero::ShowMessageErrorHero(const std::string& textError) {
    showErrorHero = true;
    if (textValueHero) {
        // The message replaces the text on the label alone; valueOriginButBuyHero keeps what has
        // to come back.
        textValueHero->text = textError;
        textValueHero->color = colorError;
    }
    // The method is named by a string that is registered in Methods(), so renaming it means
    // changing both places.
    Invoke("ResetValueOriginHero", kErrorSeconds);
}

void PageConstructHero::ShowMessageErrorSkis(const std::string& textError) {
    showErrorSkis = true;
    if (textValueSkis) {
        textValueSkis->text = textError;
        textValueSkis->color = colorError;
    }
    // Goes by the registered name as well, and has its own timer apart from the hero tab's.
    Invoke("ResetValueOriginSkis", kErrorSeconds);
}

void PageConstructHero::ResetValueOriginHero() {
    // Cleared before the label test, so a page without that label does not leave the button
    // blocked for good.
    showErrorHero = false;
    if (!textValueHero) return;
    textValueHero->text = valueOriginButBuyHero;
    textValueHero->color = colorOriginButBuyHero;
}

void PageConstructHero::ResetValueOriginSkis() {
    showErrorSkis = false;
    if (!textValueSkis) return;
    // The text is the one last stored by LoadSkisChoose or a purchase, and the colour the one
    // CallStart read while no error was showing.
    textValueSkis->text = valueOriginButBuySkis;
    textValueSkis->color = colorOriginButBuySkis;
}

// --- Leaving ------------------------------------------------------------------------------------

// After every Update of the frame, so the main page still sees this page up and leaves the key
// press alone.
void PageConstructHero::LateUpdate() {
    if (Input::backPressed()) ButtonGoHomeClick();
}

void PageConstructHero::LeaveTo(const Ref<GameObject>& page) {
    // The next page is shown before this one is hidden. The registered page root is used if there
    // is one, with the parent found by PageRoot as the fallback.
    ShowHeroPart(page, true);
    if (GameObject* root = Modules::containHeroConstruct.get()) root->SetActive(false);
    else PageRoot()->SetActive(false);
}

void PageConstructHero::ButtonPlayClick() {
    PlayButtonSound();
    // Set before ResetGame can run, so that the rebuilt menu finds it and goes on into the run.
    Modules::autoTapPlay = true;
    LeaveTo(Modules::containMainGame);
    if (!pageMainGame) return;
    // After a choice or a purchase the menu is rebuilt first; the rebuild then starts the run.
    if (Modules::statusGame == StatusGame::over) {
        pageMainGame->ResetGame();
    } else {
        pageMainGame->CheckTapNow();
    }
}

void PageConstructHero::ButtonGoHomeClick() {
    PlayButtonSound();
    LeaveTo(Modules::containMainGame);
    // Unlike ButtonPlayClick this leaves autoTapPlay alone, and the main page is rebuilt just when
    // an item was picked or bought.
    if (pageMainGame && Modules::statusGame == StatusGame::over) pageMainGame->ResetGame();
}

void PageConstructHero::ButtonRankClick() {
    PlayButtonSound();
    // The achievement page is shown before its CallStart is called by name. A rebuild that is due
    // is not done here; statusGame keeps it noted.
    LeaveTo(Modules::containAchievement);
    NamedCall::OnChild(Modules::containAchievement.get(), "MainCamera", "CallStart");
}

const MethodTable* PageConstructHero::Methods() const {
    // Built once, on the first call. The names are what callers use, among them the two reset
    // names passed to Invoke above, so dropping one of those would leave an error message on its
    // button.
    static const MethodTable t = MethodTable::Of<PageConstructHero>()
                                     .Add("CallStart", &PageConstructHero::CallStart)
                                     .Add("ChangeAllLanguage", &PageConstructHero::ChangeAllLanguage)
                                     .Add("ButtonBuyHeroClick", &PageConstructHero::ButtonBuyHeroClick)
                                     .Add("ButtonBuySkisClick", &PageConstructHero::ButtonBuySkisClick)
                                     .Add("ButtonHeroClick", &PageConstructHero::ButtonHeroClick)
                                     .Add("ButtonSkisClick", &PageConstructHero::ButtonSkisClick)
                                     .Add("ButtonCoinHeroClick", &PageConstructHero::ButtonCoinHeroClick)
                                     .Add("ButtonCoinSkisClick", &PageConstructHero::ButtonCoinSkisClick)
                                     .Add("ButtonPlayClick", &PageConstructHero::ButtonPlayClick)
                                     .Add("ButtonGoHomeClick", &PageConstructHero::ButtonGoHomeClick)
                                     .Add("ButtonRankClick", &PageConstructHero::ButtonRankClick)
                                     .Add("ResetValueOriginHero", &PageConstructHero::ResetValueOriginHero)
                                     .Add("ResetValueOriginSkis", &PageConstructHero::ResetValueOriginSkis);
    return &t;
}

}  // namespace kv
