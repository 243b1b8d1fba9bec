/*
 * Checks what the real scenes hold once the game has gone from the menu through loading into the
 * main game, all inside the test process. The fixture enters the main game before each test, and
 * the tests then look up objects through the main camera, the shared Modules state or a search by
 * name. Where behaviour over time matters, a test advances the engine by a set number of seconds
 * or frames and compares values read before and after.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/core/Device.h"
#include "platform/ui/RectTransform.h"
#include "content/ui/IconPainter.h"
#include "meta/CallAniRandom.h"
#include "platform/anim/AnimatorSystem.h"
#include "meta/ChangeLightFence.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "run/AutoScaleUILabel.h"
#include "run/CameraController.h"
#include "run/ChangeHeightFog.h"
#include "run/HeroController.h"
#include "run/PageMainGame.h"
#include "run/RotateParticleSpeed.h"
#include "run/RotateQuads.h"
#include "run/TerrainController.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"
#include "tests/support/InProcessGame.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// The real scenes from the menu through the loading screen into the main game, in process.
class SceneWorldTest : public test::InProcessGame {
protected:
    // A fatal failure while entering the game ends SetUp as failed, and the test framework then
    // skips the test body instead of running it on a half-built scene.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(EnterMainGame("world", false)); }
};

TEST_F(SceneWorldTest, EveryLanguageHasItsFontsOnceLoaded) {
    ASSERT_FALSE(AllLanguages::listLangShort.empty());
    // The two font lists run parallel to the language list. Their sizes are asserted first because
    // the loop uses one index for all three, and a shorter list would be read past its end.
    ASSERT_EQ(AllLanguages::listFontLangA.size(), AllLanguages::listLangShort.size());
    ASSERT_EQ(AllLanguages::listFontLangB.size(), AllLanguages::listLangShort.size());
    for (size_t i = 0; i < AllLanguages::listLangShort.size(); ++i) {
        EXPECT_TRUE(AllLanguages::listFontLangA[i]) << AllLanguages::listLangShort[i];
        EXPECT_TRUE(AllLanguages::listFontLangB[i]) << AllLanguages::listLangShort[i];
    }
}

TEST_F(SceneWorldTest, TheMainCameraCarriesThePageTheStreamAndTheCameraUnderItsRig) {
    Camera* main = Camera::main();
    ASSERT_TRUE(main);
    GameObject* camera = main->gameObject();
    EXPECT_EQ(camera->name(), "MainCamera");
    ASSERT_TRUE(camera->transform()->parent());
    EXPECT_EQ(camera->transform()->parent()->gameObject()->name(), "ParentCam");
    auto* page = camera->GetComponent<PageMainGame>();
    ASSERT_TRUE(page);
    // The page keeps its own reference to the rig, so it has to be the very object the camera
    // hangs under, not just one with the same name.
    EXPECT_EQ(page->parentCam.get(), camera->transform()->parent()->gameObject());
    EXPECT_TRUE(camera->GetComponent<CameraController>());
    EXPECT_TRUE(camera->GetComponent<ChangeHeightFog>());
    auto* stream = camera->GetComponent<TerrainController>();
    ASSERT_TRUE(stream);
    EXPECT_FALSE(stream->listIndexScenesNormal.empty());
    EXPECT_FALSE(stream->listShowTerrain.empty()) << "the pooled track is laid out for the menu";
}

TEST_F(SceneWorldTest, TheMenuShowsTheChosenHeroOnItsBoardWithTheChaserAndTheCar) {
    ASSERT_TRUE(Modules::mainCharacter);
    auto* hero = Modules::mainCharacter->GetComponent<HeroController>();
    ASSERT_TRUE(hero);
    // The hero on show has to be the one the player has selected, not merely some hero.
    EXPECT_EQ(hero->idHero, Modules::codeHeroUse);
    EXPECT_TRUE(Modules::mainCharacter->activeInHierarchy());
    EXPECT_TRUE(Modules::mainCharacter->transform()->FindDeep("Skis")) << "the board is under the hero's feet";
    auto* page = Camera::main()->gameObject()->GetComponent<PageMainGame>();
    ASSERT_TRUE(page->createEnemyLeft);
    EXPECT_TRUE(page->createEnemyLeft->activeInHierarchy());
    ASSERT_TRUE(page->carPolice);
    EXPECT_TRUE(page->carPolice->activeInHierarchy());
}

TEST_F(SceneWorldTest, TheSettingsOpenTheLanguageListWithEveryLanguageInItsOwnFont) {
    ASSERT_TRUE(Button::FindClickable("ButtonSetting")->Click());
    RunSeconds(0.5f);
    ASSERT_TRUE(Button::FindClickable("ButtonLanguage"));
    ASSERT_TRUE(Button::FindClickable("ButtonLanguage")->Click());
    RunSeconds(0.5f);
    GameObject* box = GameObject::Find("ListLanguageBox");
    ASSERT_TRUE(box && box->activeInHierarchy());
    std::vector<Text*> names;
    // The box holds other labels as well, so only texts on objects called "Name" count as rows.
    // They are collected in hierarchy order, which the comparison below takes as row order.
    for (Text* text : box->GetComponentsInChildren<Text>())
        if (text->gameObject()->name() == "Name") names.push_back(text);
    // Rows exist only for supported languages, so a row number is not a language index. If
    // language 1 were unsupported, row 0 would be language 0 and row 1 would be language 2; this
    // list holds that mapping.
    std::vector<size_t> supported;
    for (size_t i = 0; i < AllLanguages::listSupport.size(); ++i)
        if (AllLanguages::listSupport[i]) supported.push_back(i);
    // Equal sizes are asserted because the loop below uses the row number to index both lists.
    ASSERT_EQ(names.size(), supported.size());
    for (size_t row = 0; row < names.size(); ++row) {
        const size_t i = supported[row];
        EXPECT_EQ(names[row]->text, AllLanguages::listLanguage[i]);
        EXPECT_TRUE(names[row]->font) << AllLanguages::listLangShort[i];
        EXPECT_EQ(names[row]->font, AllLanguages::listFontLangA[i]) << AllLanguages::listLangShort[i];
    }
}

// Small display behaviours sit on the objects they dress and do their job in the running scene.
TEST_F(SceneWorldTest, TheSparkleTurnsTheSpeedLinesAimForTheScreenAndTheCoinPillWidens) {
    auto* page = Camera::main()->gameObject()->GetComponent<PageMainGame>();
    Transform* sparkle = page->bonusFirstBox->transform()->FindDeep("IconSparkle");
    ASSERT_TRUE(sparkle && sparkle->gameObject()->GetComponent<RotateQuads>());
    page->bonusFirstBox->SetActive(true);
    // Read after the box is shown but before a frame runs, so the difference below is what half a
    // second of turning produced.
    const float before = sparkle->localEulerAngles().z;
    RunSeconds(0.5f);
    EXPECT_GT(std::fabs(sparkle->localEulerAngles().z - before), 30.0f) << "it turns while the box is shown";
    page->bonusFirstBox->SetActive(false);

    ASSERT_TRUE(Modules::parSpeedFly);
    Transform* aim = Modules::parSpeedFly->transform()->parent();
    ASSERT_TRUE(aim && aim->gameObject()->GetComponent<RotateParticleSpeed>());
    // The up axis gives the direction of the stream, and an x of zero means that it does not lean
    // to either side.
    const Vector3 stream = Modules::parSpeedFly->transform()->up();
    EXPECT_NEAR(stream.x, 0.0f, 1e-3f) << "straight on the reference screen";
    Device::SetScreenSize(800, 480);
    RunSeconds(0.1f);
    EXPECT_GT(std::fabs(Modules::parSpeedFly->transform()->up().x), 0.1f) << "turned on a landscape screen";
    // Puts the portrait size back, so the coin pill below is measured on the same screen as at the
    // start.
    Device::SetScreenSize(480, 800);

    Text* coins = page->textCoinPlay.get();
    auto* pill = coins->gameObject()->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    ASSERT_TRUE(pill->gameObject()->GetComponent<AutoScaleUILabel>());
    const float width = pill->sizeDelta.x;
    const float right = pill->anchoredPosition.x;
    // An object is active in the hierarchy only when its parents are too, so the pill and each
    // ancestor up to the root are switched on.
    for (Transform* t = pill->transform(); t; t = t->parent()) t->gameObject()->SetActive(true);  // the run's screen
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(pill->sizeDelta.x, width) << "one digit keeps the authored width";
    coins->text = "12345";
    RunSeconds(0.1f);
    // Five digits are four more than the single digit the authored width fits, at 15 units each,
    // so the pill grows by 60.
    EXPECT_FLOAT_EQ(pill->sizeDelta.x, width + 4 * 15.0f);
    EXPECT_FLOAT_EQ(pill->anchoredPosition.x, right) << "it grows to the left, its right edge stays";
    // With the pivot at 1 the anchored position is that of the right edge, which is why an
    // unchanged x above means that the edge did not move.
    EXPECT_FLOAT_EQ(pill->pivot.x, 1.0f);
}

// The power-up timers pick their icon by a fixed index (hoverboard 0 … hoverbike 5): each shows its own.
TEST_F(SceneWorldTest, EveryPowerUpTimerShowsItsOwnIcon) {
    // The order matters here: a name's position in this array is the timer index it is compared
    // with.
    const char* const kTimers[] = {"board", "sneaker", "magnet", "rocket", "x2", "bike"};
    // The list may hold more icons than these six, but fewer would make the loop read past its
    // end.
    ASSERT_GE(Modules::listIconItem.size(), std::size(kTimers));
    for (size_t i = 0; i < std::size(kTimers); ++i)
        EXPECT_EQ(Modules::listIconItem[i], IconPainter::Get(kTimers[i])) << "timer icon " << i << " is " << kTimers[i];
}

TEST_F(SceneWorldTest, SignalLampsChangeTheirLightAndTheTapToPlayLabelIsNudgedNowAndThen) {
    AnimatorSystem animators;  // the game's frame plays state machines; this fixture's engine alone does not
    std::vector<ChangeLightFence*> lamps;
    for (GameObject* root : engine_.Roots())
        for (ChangeLightFence* lamp : root->GetComponentsInChildren<ChangeLightFence>()) lamps.push_back(lamp);
    ASSERT_FALSE(lamps.empty()) << "the open track's railings carry signal lamps";
    // Holding shared pointers keeps each material alive, so a later one cannot reuse its address
    // and be taken for one already seen.
    std::vector<std::shared_ptr<Material>> seen;
    auto* page = Camera::main()->gameObject()->GetComponent<PageMainGame>();
    Transform* label = page->textTapToPlay->gameObject()->transform();
    ASSERT_TRUE(label->gameObject()->GetComponent<CallAniRandom>());
    float largest = 1.0f;
    // 720 frames of 1/60 s make 12 s, longer than the longest light (10 s) and the longest wait
    // for a nudge (5 s), so at least one of each must fall inside. Scale and light are sampled on
    // every frame because a short swell could slip between coarser samples.
    for (int i = 0; i < 12 * 60; ++i) {
        engine_.Frame(1.0f / 60.0f);
        largest = std::max(largest, label->localScale().x);
        // One lamp is followed throughout. Mixing several would count two lamps showing different
        // lights as a change.
        const auto& light = lamps.front()->myMesh->material;
        if (std::find(seen.begin(), seen.end(), light) == seen.end()) seen.push_back(light);
    }
    EXPECT_GE(seen.size(), 2u) << "red, then green within 12 s (each light holds 5 to 10 s)";
    EXPECT_GT(largest, 1.05f) << "the label swelled at least once in 12 s (a nudge every 2 to 5 s)";
    // The loop can stop in the middle of a nudge, so the last scale may be up to 0.13 away from
    // its resting value.
    EXPECT_NEAR(label->localScale().x, 1.0f, 0.13f);
}

}  // namespace
}  // namespace kv
