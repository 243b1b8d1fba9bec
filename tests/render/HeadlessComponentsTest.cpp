/*
 * Exercises rendering components, camera maths, world bending and the demo scene with no window or
 * GL. The fixture gives each of its tests a fresh engine, and RunFrames is what moves time on for
 * the particle tests. Renderers, cameras and particle systems are tracked in static lists, and
 * bend settings are static too, so tests must leave these clean for the next one.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "content/demo/DemoScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTexture.h"

namespace kv {
namespace {

// No window, no GL: game tests build scenes with these components headless.
class HeadlessRenderTest : public ::testing::Test {
protected:
    Engine engine{EngineConfig{true, 1}};
};

// The list holds active renderers only: two after cloning, one once the copy is inactive, and none
// after the original is destroyed, although the inactive copy still exists. The clone shares the
// mesh rather than duplicating it.
TEST_F(HeadlessRenderTest, MeshRendererHoldsDataAndClonesWithIt) {
    GameObject* go = GameObject::Create("Box");
    auto* mr = go->AddComponent<MeshRenderer>(MeshBuilder::Box(Vector3(1.0f)), Material::Create(Color(1, 0, 0, 1)));
    ASSERT_EQ(MeshRenderer::all().size(), 1u);
    GameObject* copy = Instantiate(go);
    auto* copied = copy->GetComponent<MeshRenderer>();
    EXPECT_EQ(copied->mesh, mr->mesh);
    EXPECT_EQ(MeshRenderer::all().size(), 2u);
    copy->SetActive(false);
    EXPECT_EQ(MeshRenderer::all().size(), 1u);
    DestroyImmediate(go);
    EXPECT_TRUE(MeshRenderer::all().empty());
}

TEST_F(HeadlessRenderTest, RenderTextureWithoutGlKeepsItsSizeOnly) {
    auto rt = RenderTexture::Create(60, 80);
    std::vector<uint8_t> px;
    EXPECT_FALSE(rt->ReadPixels(&px));
    EXPECT_EQ(rt->width(), 60);
    EXPECT_EQ(rt->height(), 80);
    EXPECT_EQ(rt->colorTextureId(), 0u);
}

TEST_F(HeadlessRenderTest, ParticlesPlayStopAndEmitWithoutAllocatingPastThePool) {
    GameObject* go = GameObject::Create("Fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    // Must be set before the first frame, or the system could start by itself and spoil the idle
    // checks below.
    ps->playOnAwake = false;
    ps->maxParticles = 10;
    ps->emissionRate = 100.0f;
    ps->startLifetime = 0.5f;
    engine.RunFrames(2);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(25);
    EXPECT_EQ(ps->particleCount(), 10);  // capped by the pool
    // Emit makes the system count as playing while its particles live, but does not start
    // continuous emission.
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    // These 40 frames must last longer than the 0.5 s lifetime, so the engine's step has to stay
    // above about 12.5 ms.
    engine.RunFrames(40);  // past their lifetime
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    engine.RunFrames(3);
    EXPECT_GT(ps->particleCount(), 0);
    ps->Stop();
    EXPECT_TRUE(ps->isPlaying());  // the live ones finish
    ps->Stop(true);
    EXPECT_FALSE(ps->isPlaying());
}

// Nothing calls Play, so the effect must start on its own in the first frame. With a rate of zero,
// the five particles can come only from the burst.
TEST_F(HeadlessRenderTest, OneShotEffectStopsEmittingAfterItsDuration) {
    GameObject* go = GameObject::Create("Burst");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->looping = false;
    ps->duration = 0.2f;
    ps->burstCount = 5;
    ps->emissionRate = 0.0f;
    engine.RunFrames(1);
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_EQ(ps->particleCount(), 5);
    engine.RunFrames(15);
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(HeadlessRenderTest, LeftHandedCameraSeesPlusXOnTheRight) {
    GameObject* go = GameObject::Create("Cam");
    go->transform()->SetPosition({0, 3, -6});
    auto* cam = go->AddComponent<Camera>();
    cam->targetTexture = RenderTexture::Create(100, 100);
    const Vector3 right = cam->WorldToViewportPoint({2, 3, 4});
    const Vector3 left = cam->WorldToViewportPoint({-2, 3, 4});
    const Vector3 above = cam->WorldToViewportPoint({0, 5, 4});
    EXPECT_GT(right.x, 0.5f);
    EXPECT_LT(left.x, 0.5f);
    EXPECT_GT(above.y, 0.5f);
    // The unrotated camera looks along +z from z = -6, so a point at z = 4 has depth 4 - (-6) =
    // 10: a distance in world units, not a 0 to 1 depth value.
    EXPECT_NEAR(right.z, 10.0f, 1e-4f);
}

struct BendCase {
    WorldBendSettings bend;
    Vector3 point;
    Vector3 expected;
};

class BendTest : public ::testing::TestWithParam<BendCase> {};

TEST_P(BendTest, OffsetGrowsWithTheSquareOfDistancePastTheBias) {
    RenderSettings::bend = GetParam().bend;
    const Vector3 got = RenderSettings::Bend(GetParam().point, Vector3(0, 3, -10));
    EXPECT_NEAR(got.x, GetParam().expected.x, 1e-4f);
    EXPECT_NEAR(got.y, GetParam().expected.y, 1e-4f);
    EXPECT_NEAR(got.z, GetParam().expected.z, 1e-4f);
    // The settings outlive the test, so they are reset here; the checks above use EXPECT so that a
    // failure cannot skip this line.
    RenderSettings::Reset();
}

// The viewer is at z = -10, so a point at z = 90 has d = 100. The offset per axis is strength * (d
// - bias)^2 * 0.001: unbiased, x gets 2 * 10000 * 0.001 = 20 and y gets -10. With biases 50 and
// 80, x gets 2 * 2500 * 0.001 = 5 and y gets -1 * 400 * 0.001 = -0.4. Points behind the viewer
// stay put.
INSTANTIATE_TEST_SUITE_P(
    Bend, BendTest,
    ::testing::Values(BendCase{{true, 2.0f, -1.0f, 0.0f, 0.0f}, {0, 0, 90}, {20, -10, 90}},        // d = 100
                      BendCase{{true, 2.0f, -1.0f, 50.0f, 80.0f}, {1, 0, 90}, {1 + 5, -0.4f, 90}},  // biased
                      BendCase{{true, 2.0f, -1.0f, 0.0f, 0.0f}, {0, 0, -20}, {0, 0, -20}},        // behind
                      BendCase{{false, 2.0f, -1.0f, 0.0f, 0.0f}, {0, 0, 90}, {0, 0, 90}}));       // off

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(HeadlessDemoTest, DemoSceneBuildsRunsAndLeavesNoRenderersBehind) {
    {
        // The inner block destroys the engine before the lists are checked, so they show what its
        // shutdown left registered.
        Engine engine(EngineConfig{true, 1});
        // Registration must come first, because the scene is then loaded by name.
        RegisterDemoScene();
        ASSERT_TRUE(SceneManager::LoadSceneNow("EngineDemo"));
        EXPECT_GT(MeshRenderer::all().size(), 100u);
        EXPECT_NE(Camera::main(), nullptr);
        engine.RunFrames(240);  // long enough for segments to go round and pickups to be taken
        EXPECT_FALSE(ParticleSystem::all().empty());
    }
    EXPECT_TRUE(MeshRenderer::all().empty());
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_TRUE(ParticleSystem::all().empty());
}

}  // namespace
}  // namespace kv
