/*
 * Gathers what the UI shows at this moment into one JSON object for scenario scripts. The main
 * page is looked for first, and the answer decides the shape of the result. Without it, buttons
 * are named after their root object and loose texts are listed. With it, tables of pointers to the
 * page's fields drive the lists of pages, dialogs and labels, and the same page and dialog objects
 * serve as the owners that buttons are assigned to.
 */
#include "content/scenes/UiDump.h"

#include <algorithm>
#include <cstdio>
#include <span>
#include <unordered_set>
#include <utility>
#include <nlohmann/json.hpp>

#include "content/scenes/LabelFitReport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/PageMainGame.h"

namespace kv {
namespace {

using Field = Ref<GameObject> PageMainGame::*;
using Label = Ref<Text> PageMainGame::*;

// Returns the first page found in root order, or null, which DumpUi takes to mean a screen such as
// the menu.
PageMainGame* FindPage() {
    for (GameObject* root : Engine::Current().Roots())
        if (auto* page = root->GetComponentInChildren<PageMainGame>()) return page;
    return nullptr;
}

// The order here is the order of names in the dump. A page left out of this table is neither
// reported as shown nor used as the owner of its buttons.
constexpr Field kPages[] = {&PageMainGame::containMainGame, &PageMainGame::containUIMenu, &PageMainGame::containUIPlay,
                            &PageMainGame::containHeroConstruct, &PageMainGame::containAchievement,
                            &PageMainGame::containShopItem, &PageMainGame::containHighScore,
                            &PageMainGame::containOpenBox};
// Used three times: for the shown dialogs, for button owners and for the dialog texts, so a new
// dialog needs only this one entry.
constexpr Field kDialogs[] = {&PageMainGame::mesSaveMeBox, &PageMainGame::mesPauseGame, &PageMainGame::mesCountTime,
                              &PageMainGame::mesNotEnoughKey, &PageMainGame::mesSetting, &PageMainGame::getSkisBox,
                              &PageMainGame::getKeysBox, &PageMainGame::missionsBox, &PageMainGame::challengeBox,
                              &PageMainGame::listLanguageBox, &PageMainGame::rateBox, &PageMainGame::shareFBBox,
                              &PageMainGame::inviteFBBox, &PageMainGame::networkBox, &PageMainGame::roomBox,
                              &PageMainGame::bonusFirstBox, &PageMainGame::findOpponentsBox,
                              &PageMainGame::resultOnlineBox};

nlohmann::json Shown(const PageMainGame& page, std::span<const Field> fields) {
    nlohmann::json names = nlohmann::json::array();
    // The state in the hierarchy counts, so a dialog that is on but sits under a hidden parent is
    // left out. The names given are the objects' own, not the field names.
    for (Field f : fields)
        if (const Ref<GameObject>& go = page.*f; go && go->activeInHierarchy()) names.push_back(go->name());
    return names;
}

nlohmann::json Labels(const PageMainGame& page) {
    // Each key is typed by hand next to its field, and scripts look labels up by it, so a renamed
    // field needs both halves changed together.
    static const std::pair<const char*, Label> kLabels[] = {
        {"textCoinPlay", &PageMainGame::textCoinPlay}, {"textScorePlay", &PageMainGame::textScorePlay},
        {"textXPointPlay", &PageMainGame::textXPointPlay}, {"textHighScore", &PageMainGame::textHighScore},
        {"textTotalSkis", &PageMainGame::textTotalSkis}, {"textTotalKeys", &PageMainGame::textTotalKeys},
        {"textSkis", &PageMainGame::textSkis}, {"textKey", &PageMainGame::textKey},
        {"textNeedKeys", &PageMainGame::textNeedKeys}, {"textTotalKeySave", &PageMainGame::textTotalKeySave},
        {"textTapToPlay", &PageMainGame::textTapToPlay}, {"textButMission", &PageMainGame::textButMission},
        {"textButChallenge", &PageMainGame::textButChallenge}, {"textButTopRun", &PageMainGame::textButTopRun},
        {"textButHero", &PageMainGame::textButHero}, {"textButShop", &PageMainGame::textButShop},
        {"textButOnline", &PageMainGame::textButOnline}, {"textButApply", &PageMainGame::textButApply},
        {"textButCancel", &PageMainGame::textButCancel}, {"textButUpVideo", &PageMainGame::textButUpVideo},
        {"textFindOpponents", &PageMainGame::textFindOpponents},
        {"textTitleBonusFirst", &PageMainGame::textTitleBonusFirst},
        {"textContentBonusFirst", &PageMainGame::textContentBonusFirst},
        {"textButtonBonusFirst", &PageMainGame::textButtonBonusFirst},
        {"textNoteGetFree", &PageMainGame::textNoteGetFree},
    };
    nlohmann::json out = nlohmann::json::object();
    // Visibility is not tested: a hidden label still reports its text, and only an unset field is
    // missing from the result.
    for (const auto& [name, field] : kLabels)
        if (const Ref<Text>& label = page.*field) out[name] = label->text;
    return out;
}

// The page or dialog a button sits in: the nearest ancestor that is one, else its root's name.
std::string OwnerOf(const GameObject& button, const std::unordered_set<const GameObject*>& owners) {
    const Transform* t = button.transform();
    const Transform* root = t;
    // The walk starts at the button's own object, so a button that is itself an owner gives its
    // own name. With a dialog nested in a page the dialog is met first and wins. The last
    // transform visited is remembered because t is null once the loop runs out, and with no owners
    // that is what gives the root's name.
    for (; t; t = t->parent()) {
        if (owners.contains(t->gameObject())) return t->gameObject()->name();
        root = t;
    }
    return root->gameObject()->name();
}

std::string Hex(const Color& c) {
    // Adding a half rounds to the nearest step: 0.5 becomes 128, written as 80. The clamp keeps
    // each channel within two digits.
    auto byte = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Exactly enough for the hash sign, eight digits and the closing zero.
    char out[10];
    std::snprintf(out, sizeof out, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return out;
}

// Every button a player can press now (clickable true), or every shown one that is greyed out
// (clickable false), so a scenario can be written from a dump.
nlohmann::json Buttons(const std::unordered_set<const GameObject*>& owners, bool clickable) {
    nlohmann::json out = nlohmann::json::array();
    for (GameObject* root : Engine::Current().Roots())
        for (Button* b : root->GetComponentsInChildren<Button>()) {
            // The condition splits into two tests: the clickable list skips what is not clickable,
            // the other skips what is interactable or not shown. A shown button that is
            // interactable but not clickable therefore lands in neither list.
            if (clickable ? !b->IsClickable() : b->IsInteractable() || !b->IsShown()) continue;
            // Only the first text under the button is taken; a button with an icon alone gets an
            // empty label.
            const Text* label = b->gameObject()->GetComponentInChildren<Text>();
            nlohmann::json entry = {{"name", b->gameObject()->name()},
                                    {"label", label ? label->text : std::string()},
                                    {"in", OwnerOf(*b->gameObject(), owners)},
                                    {"interactable", clickable}};
            // How the greyed caption is drawn: the button's tint over the label's own colour.
            if (!clickable && label) entry["labelTint"] = Hex(label->tint());
            out.push_back(std::move(entry));
        }
    return out;
}

// What each open dialog shows: the text of every visible label, so a scenario can read a dialog's
// state the way a player does.
nlohmann::json DialogTexts(const PageMainGame& page) {
    nlohmann::json out = nlohmann::json::object();
    for (Field f : kDialogs) {
        const Ref<GameObject>& go = page.*f;
        // A closed dialog has no key at all, while an open one without any text gets an empty
        // list, so a script can tell the two apart.
        if (!go || !go->activeInHierarchy()) continue;
        nlohmann::json texts = nlohmann::json::array();
        for (const Text* t : go->GetComponentsInChildren<Text>())
            if (!t->text.empty()) texts.push_back(t->text);
        // Keyed by object name, so of two open dialogs with the same name the later one in the
        // table is kept.
        out[go->name()] = texts;
    }
    return out;
}

// Screens without the main page (the menu, the leaderboard): every shown, non-empty label in
// tree order with its colour, so scripts can read what the player reads.
nlohmann::json Texts() {
    nlohmann::json out = nlohmann::json::array();
    for (GameObject* root : Engine::Current().Roots())
        for (const Text* t : root->GetComponentsInChildren<Text>()) {
            if (t->text.empty()) continue;
            // Room for the hash sign, six digits and the closing zero; alpha is left out here,
            // unlike in the tint of a greyed button.
            char colour[8];
            std::snprintf(colour, sizeof colour, "#%02X%02X%02X", static_cast<int>(t->color.r * 255.0f + 0.5f),
                          static_cast<int>(t->color.g * 255.0f + 0.5f), static_cast<int>(t->color.b * 255.0f + 0.5f));
            out.push_back({{"name", t->gameObject()->name()}, {"text", t->text}, {"colour", colour}});
        }
    return out;
}

}  // namespace

nlohmann::json DumpUi() {
    // These four keys exist from the start, so a script can read them on a screen without the main
    // page too.
    nlohmann::json ui = {{"pages", nlohmann::json::array()}, {"dialogs", nlohmann::json::array()},
                         {"labels", nlohmann::json::object()}, {"buttons", nlohmann::json::array()}};
    const PageMainGame* page = FindPage();
    ui["misfits"] = LabelFitReport::Collect();
    // An empty owner set makes each button's "in" fall back to the name of its root object.
    if (!page) {
        ui["buttons"] = Buttons({}, true);
        ui["disabledButtons"] = Buttons({}, false);
        if (Engine::Exists()) ui["texts"] = Texts();
        return ui;
    }
    // Filled before the buttons are listed, since each entry looks up its owner here. Unset fields
    // are skipped. The plain pointers are used only during this call.
    std::unordered_set<const GameObject*> owners;
    for (Field f : kPages)
        if (const GameObject* go = (page->*f).get()) owners.insert(go);
    for (Field f : kDialogs)
        if (const GameObject* go = (page->*f).get()) owners.insert(go);
    ui["buttons"] = Buttons(owners, true);
    ui["disabledButtons"] = Buttons(owners, false);
    ui["pages"] = Shown(*page, kPages);
    ui["dialogs"] = Shown(*page, kDialogs);
    ui["labels"] = Labels(*page);
    // The tint is told by exact colour equality with the start colour; any other colour, or a
    // missing icon, reads as "stop".
    const Image* icon = page->imgRecordIcon.get();
    ui["record"] = {{"statusRecord", page->statusRecord},
                    {"tint", icon && icon->color == page->colorRecordStart ? "start" : "stop"}};
    ui["dialogTexts"] = DialogTexts(*page);
    ui["shownLabels"] = LabelFitReport::Shown();
    ui["buttonRects"] = LabelFitReport::ButtonRects();
    return ui;
}

}  // namespace kv
