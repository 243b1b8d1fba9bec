#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/karvolin/GameSystems.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Window.h"
#include "run/HeroController.h"

namespace kv::test {

// A pixel rectangle of the window, rows from the top.
struct ScreenRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// How much of a subject a frozen frame shows: pixels of its screen region that change when its
// meshes are hidden, against pixels that change between two identical frames.
struct Ink {
    ScreenRect region;
    int shown = 0;    // pixels that change when the subject is hidden
    int control = 0;  // pixels that change with nothing hidden
};

// The game as the player starts it, in a hidden window: the menu, the loading screen, the main
// game scene and a run started by tapping to play, with the tutorial already done.
class ShowcaseFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override;
    void TearDown() override;

    // One frame, presenting the one before it, as the game's window loop does.
    void Frame();
    void Seconds(float s);
    // Freezes the game, draws it, saves the screenshot and measures the subject's ink.
    Ink Capture(const std::string& name, GameObject* subject);

    HeroController* hero() const;
    // The worn item of that name on the hero, or null.
    GameObject* Worn(const char* name) const;
    std::string Describe() const;

    // Set before the run starts: stock the player brings into it.
    int stockBoards = 3;
    int stockHeadStarts = 0;

    std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<GameSystems> systems_;
    std::filesystem::path dir_;
    bool drawn_ = false;

private:
    std::vector<uint8_t> FrozenFrame();
    ScreenRect RegionOf(GameObject* subject) const;
};

}  // namespace kv::test
