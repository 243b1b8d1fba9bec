#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/scenes/MainGameScene.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "tests/state/SavedStateFixture.h"

namespace kv::test {

// The real main game scene over a data folder, with the real text tables; a restart rebuilds
// the game state from the saved file alone.
class MainGameFixture : public SavedStateFixture {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        SavedStateFixture::SetUp();
        Time::Reset();
        Input::Reset();
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        engine.AddSystem(&input);
        animators = std::make_unique<AnimatorSystem>();  // pages open and close as in the game
    }
    void TearDown() override {
        engine.DestroyAll();
        animators.reset();
        engine.RemoveSystem(&input);
        Time::Reset();
        Input::Reset();
        SavedStateFixture::TearDown();
    }

    // Loads what is saved, builds the scene and lets its first frame show the menu.
    void StartGame() {
        Modules::LoadDataSave();
        MainGameScene::Build(false);
        RunSeconds(0.2f);
    }
    // A new process on the same data folder, up to the menu.
    void RestartGame() {
        engine.DestroyAll();
        RunSeconds(0.05f);
        RestartAndLoad();
        MainGameScene::Build(false);
        RunSeconds(0.2f);
    }

    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }

    // Presses the active, interactable button of that name; fails the test when there is none.
    bool Tap(const std::string& name) {
        Button* button = Button::FindClickable(name);
        EXPECT_TRUE(button) << "no clickable " << name;
        if (!button) return false;
        button->Click();
        return true;
    }
    static Text* LabelUnder(const Ref<GameObject>& root, const std::string& path) {
        Transform* t = root ? root->transform()->FindDeep(path) : nullptr;
        return t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }
    static bool Logged(const std::string& line) {
        for (const std::string& l : Debug::Lines())
            if (l == line) return true;
        return false;
    }
    static std::string English(const std::vector<std::string>& table) { return table.empty() ? "" : table[0]; }

    Engine engine;
    InputSystem input;
    std::unique_ptr<AnimatorSystem> animators;
};

}  // namespace kv::test
