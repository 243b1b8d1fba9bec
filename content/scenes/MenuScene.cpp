/*
 * Builds the menu screen in one pass: the player's language first, since captions are looked up
 * through it, then the backdrop, the canvas with its title and buttons, the account part and two
 * dialogs. Button presses reach the scene loader through callbacks made by one helper. The
 * loader's object is held inactive while its counter label and dialog are attached, and switched
 * on once they are in place. The manager that holds the other dialog is made last.
 */
#include "content/scenes/MenuScene.h"

#include <string>
#include <vector>

#include "ads/SceneLoader.h"
#include "content/scenes/LanguageFonts.h"
#include "content/scenes/MenuAccount.h"
#include "content/scenes/SceneBackdrop.h"
#include "content/ui/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "run/UIManager.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/PlayerLanguage.h"

namespace kv {
namespace {

const Vector2 kMenuCentre{0.5f, 0.5f}, kMenuTop{0.5f, 1.0f};

// A label in the player's language, shrinking to fit its box rather than running out of it.
Text* Say(Text* label, const std::vector<std::string>& table, FontCatalog::Slot slot = FontCatalog::Slot::A) {
    // A negative index turns into a huge one in this cast, so the single size test below covers
    // both ends and gives an empty text.
    const auto index = static_cast<size_t>(Modules::indexLanguage);
    label->text = index < table.size() ? table[index] : "";
    label->font = LanguageFonts::Of(Modules::indexLanguage, slot);
    // The size the label was made with becomes the ceiling, so a title made at 64 may shrink as
    // far as 10 but never grows.
    label->maxSize = label->fontSize;
    label->minSize = 10;
    label->bestFit = true;
    return label;
}

// Relies on the button having a direct child named "Text" that carries the component; neither
// lookup is checked.
Text* MenuCaption(Button* button) {
    return button->gameObject()->transform()->Find("Text")->gameObject()->GetComponent<Text>();
}

Text* TitleOf(GameObject* dialog) {
    return dialog->transform()->Find("Card")->Find("Title")->gameObject()->GetComponent<Text>();
}

std::function<void()> Call(SceneLoader* gate, void (SceneLoader::*action)()) {
    // The reference is tested when the button is pressed, not when it is built, so a press after
    // the loader is gone does nothing.
    Ref<SceneLoader> ref = gate;
    return [ref, action] {
        if (ref) (ref.get()->*action)();
    };
}

// The tournament gate: how many promotions are still to watch, a button to watch the next one and
// one to enter once none is left.
GameObject* BuildUnlockAds(Transform* root, SceneLoader* gate) {
    // The dialog is made with an empty title because Say sets the text, font and fitting together.
    GameObject* panel = UiKit::Dialog("PanelUnlockAds", root, "");
    Say(TitleOf(panel), AllLanguages::menuTournament);
    Transform* card = panel->transform()->Find("Card");
    Text* note = UiKit::Label("TextNote", card, kMenuCentre, {0.0f, 60.0f}, {340.0f, 80.0f}, 22);
    Say(note, AllLanguages::gateNote, FontCatalog::Slot::B);
    note->wrap = true;
    // Only the label is made here, without a number: the loader gets it through its text field, so
    // this must run before the loader's object is switched on.
    gate->text = UiKit::Label("TextCounter", card, kMenuCentre, {0.0f, -20.0f}, {120.0f, 70.0f}, 60);
    gate->text->color = UiKit::Palette::gold;
    Button* watch = UiKit::IconButton("ButtonWatchAds", card, "video", kMenuCentre, {-90.0f, -120.0f}, {160.0f, 84.0f},
                                      UiKit::Palette::green, Call(gate, &SceneLoader::ShowRewarded));
    Say(MenuCaption(watch), AllLanguages::gateWatch);
    // Makes the same loader call as the menu's tournament button. Nothing here hides or greys it
    // by the count; that decision is left to the loader.
    Button* enter = UiKit::IconButton("ButtonEnterTournament", card, "trophy", kMenuCentre, {90.0f, -120.0f},
                                      {160.0f, 84.0f}, UiKit::Palette::play, Call(gate, &SceneLoader::LoadDataTournament));
    Say(MenuCaption(enter), AllLanguages::menuPlay);
    return panel;
}

}  // namespace

void MenuScene::Build() {
    // Shown before the saved progress is loaded, so the language is read ahead of it.
    LanguageFonts::LoadTables();
    // Must come before the first Say, which picks both the wording and the font by this index.
    Modules::indexLanguage = PlayerLanguage::Detect();

    SceneBackdrop::Build();
    GameObject* canvas = UiKit::Canvas("CanvasMenu", 0);
    Transform* root = canvas->transform();
    Say(UiKit::Label("TextGameName", root, kMenuTop, {0.0f, -170.0f}, {440.0f, 90.0f}, 64), AllLanguages::menuGameName);
    Say(UiKit::Label("TextSubtitle", root, kMenuTop, {0.0f, -235.0f}, {440.0f, 40.0f}, 24), AllLanguages::menuSubtitle,
        FontCatalog::Slot::B);

    // The gate object carries the scene changes of this screen, the tournament's behind its adverts.
    GameObject* gateObject = GameObject::Create("SceneLoader");
    // Inactive until the end of the wiring, so the loader does not start with its text and
    // unlockAds fields still unset.
    gateObject->SetActive(false);
    auto* gate = gateObject->AddComponent<SceneLoader>();

    Button* play = UiKit::IconButton("ButtonPlay", root, "play", kMenuCentre, {0.0f, -40.0f}, {260.0f, 130.0f},
                                     UiKit::Palette::play, Call(gate, &SceneLoader::LoadData));
    Say(MenuCaption(play), AllLanguages::menuPlay);

    // Shown by the account once the device is signed in.
    Button* tournament = UiKit::IconButton("ButtonTournament", root, "trophy", kMenuCentre, {-75.0f, -190.0f},
                                           {130.0f, 96.0f}, UiKit::Palette::accent,
                                           Call(gate, &SceneLoader::LoadDataTournament));
    Say(MenuCaption(tournament), AllLanguages::menuTournament);
    // Centres 150 apart with a width of 130 leave a gap of 20 between this button and the
    // tournament one.
    Button* leaderboard = UiKit::IconButton("ButtonLeaderboard", root, "flag", kMenuCentre, {75.0f, -190.0f},
                                            {130.0f, 96.0f}, UiKit::Palette::menu,
                                            Call(gate, &SceneLoader::LoadLeaderboard));
    Say(MenuCaption(leaderboard), AllLanguages::menuLeaderboard);
    // Both are hidden before MenuAccount::Build receives them, so the account has the last word on
    // whether they show.
    tournament->gameObject()->SetActive(false);
    leaderboard->gameObject()->SetActive(false);
    MenuAccount::Build(root, tournament->gameObject(), leaderboard->gameObject());

    GameObject* pannel = UiKit::Dialog("TournamentPannel", root, "");
    Say(TitleOf(pannel), AllLanguages::menuTournament);
    // Also sets the loader's text field on the way, which completes what the loader needs before
    // it is switched on.
    gate->unlockAds = BuildUnlockAds(root, gate);
    gateObject->SetActive(true);

    GameObject* manager = GameObject::Create("UIManager");
    auto* ui = manager->AddComponent<UIManager>();
    ui->TournamentPannel = pannel;
    ui->sceneIndex = 3;
}

}  // namespace kv
