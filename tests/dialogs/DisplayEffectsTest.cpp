/*
 * Drives small display effects one at a time: a counting label, a signal lamp, a randomly
 * triggered animation and a result backdrop. Each test builds a bare object, wires the component's
 * fields by hand and then reads back what the effect wrote to its text, material or animator. Time
 * moves in two ways: the label tests call FixedUpdate directly to count exact ticks, while the
 * lamp and animation tests run whole engine frames. The fixture restarts the clock, seeds the
 * random generator and fixes the screen size before each test, so random holds repeat from run to
 * run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "meta/CallAniRandom.h"
#include "meta/ChangeLightFence.h"
#include "meta/ColorBGWinLose.h"
#include "meta/EffectUpScore.h"
#include "platform/anim/Animator.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class DisplayEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Time::Reset();
        Random::InitState(7);
        Device::SetScreenSize(480, 800);
    }
    // The animation test stores an object in this global, so it is cleared before the next test
    // could find it.
    void TearDown() override { Modules::containMainGame = nullptr; }

    // Rounds to whole frames, so 5.1 seconds becomes 306 frames and 12 seconds 720.
    void RunSeconds(float seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0f + 0.5f), kFrame); }

    Engine engine;
};

EffectUpScore* CountingLabel(Text** label) {
    GameObject* go = GameObject::Create("TextCoin");
    // Stays inactive until myText is assigned, so the effect is first activated with its label,
    // size 20 and white colour in place.
    go->SetActive(false);
    *label = go->AddComponent<Text>();
    (*label)->fontSize = 20;
    (*label)->color = Color(1.0f);
    EffectUpScore* effect = go->AddComponent<EffectUpScore>();
    effect->myText = *label;
    go->SetActive(true);
    return effect;
}

TEST_F(DisplayEffectsTest, ACountingNumberClimbsPulsesAndEndsOnTheTotalInItsOwnLook) {
    Text* label = nullptr;
    EffectUpScore* effect = CountingLabel(&label);
    EXPECT_EQ(effect->timeHalfEffect, 5);
    effect->StartEffect(123.0f);
    // Each tick adds a tenth of the total, so four ticks give 4 x 12.3 = 49.2, shown as 49.
    for (int i = 0; i < 4; ++i) effect->FixedUpdate();
    EXPECT_EQ(label->text, "49");  // 4 x 12.3 rounded
    // The fifth tick is the peak: size up from 20 to 25, effect colour reached, and runUp cleared
    // for the way back.
    effect->FixedUpdate();
    EXPECT_EQ(label->fontSize, 25);
    EXPECT_NEAR(label->color.b, effect->colorEffect.b, 1e-4f);
    EXPECT_FALSE(effect->runUp);
    for (int i = 0; i < 4; ++i) effect->FixedUpdate();
    EXPECT_TRUE(effect->mesEffect);
    // The effect still runs after nine ticks; the tenth ends it and puts back the original size
    // and colour.
    effect->FixedUpdate();
    EXPECT_FALSE(effect->mesEffect);
    EXPECT_EQ(label->text, "123");
    EXPECT_EQ(label->fontSize, 20);
    EXPECT_EQ(label->color, Color(1.0f));
}

TEST_F(DisplayEffectsTest, CountingToZeroShowsZeroAndStillPulses) {
    Text* label = nullptr;
    EffectUpScore* effect = CountingLabel(&label);
    effect->StartEffect(0.0f);
    for (int i = 0; i < 5; ++i) effect->FixedUpdate();
    EXPECT_EQ(label->text, "0");
    EXPECT_EQ(label->fontSize, 25);
    // The label starts white with blue at 1.0, so a value under 0.5 shows the tint was applied
    // even with nothing to count.
    EXPECT_LT(label->color.b, 0.5f);
    for (int i = 0; i < 5; ++i) effect->FixedUpdate();
    EXPECT_EQ(label->fontSize, 20);
}

TEST_F(DisplayEffectsTest, ASignalLampCyclesRedGreenYellowAtRandomHolds) {
    auto red = Material::Create(Rgba(255, 0, 0)), green = Material::Create(Rgba(0, 255, 0)),
         yellow = Material::Create(Rgba(255, 255, 0));
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);
    auto* mesh = lamp->AddComponent<MeshRenderer>();
    auto* fence = lamp->AddComponent<ChangeLightFence>();
    fence->lightRed = red;
    fence->lightGreen = green;
    fence->lightYellow = yellow;
    lamp->SetActive(true);
    std::vector<std::shared_ptr<Material>> shown;
    std::vector<int> frames;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        engine.RunFrames(1, kFrame);
        // Records a material only when it differs from the last one, so neighbouring frame numbers
        // measure how long a colour was held.
        if (shown.empty() || shown.back() != mesh->material) {
            shown.push_back(mesh->material);
            frames.push_back(frame);
        }
    }
    // Seven entries mean six changes within 3600 frames, so the holds have to average a little
    // under ten seconds.
    ASSERT_GE(shown.size(), 7u);
    const std::shared_ptr<Material> cycle[] = {red, green, yellow};
    for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cycle[i % 3]) << i;
    for (size_t i = 1; i < frames.size(); ++i) {
        // Holds last 5 to 10 seconds, or 300 to 600 frames, with one frame of slack at either end
        // for rounding.
        EXPECT_GE(frames[i] - frames[i - 1], 5 * 60 - 1) << i;
        EXPECT_LE(frames[i] - frames[i - 1], 10 * 60 + 1) << i;
    }
}

TEST_F(DisplayEffectsTest, ALampWithoutYellowGoesBackFromGreenToRed) {
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->SetActive(false);
    auto* mesh = lamp->AddComponent<MeshRenderer>();
    auto* fence = lamp->AddComponent<ChangeLightFence>();
    fence->lightRed = Material::Create(Rgba(255, 0, 0));
    fence->lightGreen = Material::Create(Rgba(0, 255, 0));
    lamp->SetActive(true);
    engine.RunFrames(1, kFrame);
    // Called directly, so the order of colours is checked without waiting out a random hold.
    fence->ChangeLight();
    EXPECT_EQ(mesh->material, fence->lightGreen);
    fence->ChangeLight();
    EXPECT_EQ(mesh->material, fence->lightRed);
}

TEST_F(DisplayEffectsTest, RandomAnimationPlaysOnlyWhileTheMenuShowsIt) {
    GameObject* menu = GameObject::Create("ContainMainGame");
    Modules::containMainGame = menu;
    GameObject* parent = GameObject::Create("Panel");
    // The hero hangs under Panel and not under the menu object, so switching the menu off leaves
    // the hero itself active.
    GameObject* hero = GameObject::Create("Hero", parent->transform());
    hero->SetActive(false);
    auto* animator = hero->AddComponent<Animator>();
    auto* random = hero->AddComponent<CallAniRandom>();
    random->myAnimator = animator;
    hero->SetActive(true);
    menu->SetActive(false);
    RunSeconds(12.0f);
    EXPECT_FALSE(animator->IsTriggerSet("TriPlay"));
    menu->SetActive(true);
    RunSeconds(5.1f);
    EXPECT_TRUE(animator->IsTriggerSet("TriPlay"));
}

TEST_F(DisplayEffectsTest, TheResultBackdropTakesTheWinOrLoseColours) {
    GameObject* go = GameObject::Create("ResultOnline");
    auto* colors = go->AddComponent<ColorBGWinLose>();
    colors->matBackground = Material::Create();
    colors->matGlow = Material::Create();
    colors->winBackground = Rgba(0, 200, 0);
    colors->loseBackground = Rgba(200, 0, 0);
    colors->winGlow = Rgba(200, 255, 200);
    colors->loseGlow = Rgba(255, 200, 200);
    colors->SetColor(true);
    EXPECT_EQ(colors->matBackground->color, colors->winBackground);
    EXPECT_EQ(colors->matGlow->color, colors->winGlow);
    // The second call recolours the same two materials, which shows that a win leaves nothing
    // behind when a loss follows.
    colors->SetColor(false);
    EXPECT_EQ(colors->matBackground->color, colors->loseBackground);
    EXPECT_EQ(colors->matGlow->color, colors->loseGlow);
}

}  // namespace
}  // namespace kv
