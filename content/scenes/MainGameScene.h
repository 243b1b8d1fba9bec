#pragma once

namespace kv {

class PageMainGame;
class Transform;

// The main game scene: the main camera with the main page, the menu and run screens, the page
// roots of the other pages, every dialog root and the run-start item button template.
class MainGameScene {
public:
    static constexpr const char* kName = "MainGame";
    static constexpr const char* kTournamentName = "MainGame_Tournament";

    static void Build(bool tournament);

private:
    static void BuildMenu(PageMainGame* page, Transform* parent);
    static void BuildRun(PageMainGame* page, Transform* parent);
    static void BuildPages(PageMainGame* page, Transform* parent);
    static void BuildDialogs(PageMainGame* page, Transform* parent);
    static void BuildPlaceholderDialogs(PageMainGame* page, Transform* parent);
    static void BindDialogLabels(PageMainGame* page);
    static void BuildTemplates(PageMainGame* page, Transform* parent);
};

}  // namespace kv
