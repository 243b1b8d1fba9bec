/*
 * Draws small scenes through the RenderTest fixture and checks what comes out: colours and
 * centroids in the pixels read back, the renderer's counts of objects and draw calls, or the GL
 * state seen from inside an overlay. Boxes from AddBox() are unlit, so their colours can be
 * compared directly unless a test turns on light or fog. Settings changed in RenderSettings last
 * for one test, since the fixture resets them before and after.
 */
#include <epoxy/gl.h>

#include "RenderTestScene.h"
#include "platform/core/Device.h"
#include "platform/core/Layers.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/RenderSettings.h"

namespace kv {
namespace {

const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kBlue(0, 0, 1, 1), kWhite(1, 1, 1, 1);

TEST_F(RenderTest, ReadBackShowsAKnownSceneTheRightWayUp) {
    AddCamera({0, 0, -10});
    AddBox({0, 0, 0}, {2, 2, 2}, kRed);
    AddBox({0, 4, 0}, {2, 1, 2}, kGreen);  // above the red one
    Draw();
    EXPECT_TRUE(SameColor(PixelAt(32, 32), kRed));
    // The corners show AddCamera()'s default background, which is the same blue as kBlue.
    EXPECT_TRUE(SameColor(PixelAt(1, 1), kBlue));
    EXPECT_TRUE(SameColor(PixelAt(62, 62), kBlue));
    Vector2 red, green;
    ASSERT_TRUE(Centroid(kRed, &red));
    ASSERT_TRUE(Centroid(kGreen, &green));
    EXPECT_LT(green.y, red.y);  // row 0 is the top
}

// Both boxes are at the camera's height and 10 units ahead, so they differ only in x. The limits
// 40 and 24 lie 8 pixels either side of the middle, 32.
TEST_F(RenderTest, CameraBehindAndAboveSeesPlusXOnTheRight) {
    AddCamera({0, 3, -6});
    AddBox({2, 3, 4}, Vector3(1.0f), kRed);
    AddBox({-2, 3, 4}, Vector3(1.0f), kGreen);
    Draw();
    Vector2 red, green;
    ASSERT_TRUE(Centroid(kRed, &red));
    ASSERT_TRUE(Centroid(kGreen, &green));
    EXPECT_GT(red.x, 40.0f);
    EXPECT_LT(green.x, 24.0f);
}

TEST_F(RenderTest, LitFacesTowardsTheLightAreBrighterThanAmbient) {
    AddCamera({0, 0, -10});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({0, 0, 0});  // shines along +z, onto the faces the camera sees
    sun->AddComponent<Light>();
    GameObject* box = AddBox({0, 0, 0}, {3, 3, 3}, kWhite);
    // AddBox() makes its material unlit, and without this both draws would give plain white.
    box->GetComponent<MeshRenderer>()->material->lit = true;
    Draw();
    const Color front = PixelAt(32, 32);
    sun->transform()->SetEulerAngles({0, 180, 0});  // now from behind
    Draw();
    const Color back = PixelAt(32, 32);
    // With the light turned round, the face the camera sees gets none of it directly, so the
    // second reading is the ambient level.
    EXPECT_GT(front.r, back.r + 0.2f);
}

struct CullCase {
    unsigned mask;
    bool expectVisible;
};

class LayerCullingTest : public RenderTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(LayerCullingTest, CameraDrawsOnlyTheLayersInItsMask) {
    Camera* cam = AddCamera({0, 0, -10});
    cam->cullingMask = GetParam().mask;
    AddBox({0, 0, 0}, {2, 2, 2}, kRed, Layers::Barrier);
    Draw();
    // Comparing the two bools checks both directions: a box that should be hidden fails the test
    // when it shows.
    EXPECT_EQ(SameColor(PixelAt(32, 32), kRed), GetParam().expectVisible);
}

// The box is on the Barrier layer. The masks are all layers, just that layer, all but that layer,
// two other layers, and none.
INSTANTIATE_TEST_SUITE_P(Masks, LayerCullingTest,
                         ::testing::Values(CullCase{Layers::Everything, true}, CullCase{Layers::Mask(Layers::Barrier), true},
                                           CullCase{Layers::Everything & ~Layers::Mask(Layers::Barrier), false},
                                           CullCase{Layers::Mask(Layers::Terrain) | Layers::Mask(Layers::Hero), false},
                                           CullCase{0u, false}),
                         [](const auto& info) { return "mask" + std::to_string(info.index); });

TEST_F(RenderTest, OrthographicSizeDoesNotShrinkWithDistance) {
    Camera* cam = AddCamera({0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 4.0f;  // 8 units tall: 8 pixels a unit
    // The boxes are 10 and 70 units from the camera; in perspective the green one would look far
    // smaller.
    AddBox({-2, 0, 0}, {2, 2, 2}, kRed);
    AddBox({2, 0, 60}, {2, 2, 2}, kGreen);
    Draw();
    int red = 0, green = 0;
    Vector2 c;
    ASSERT_TRUE(Centroid(kRed, &c, &red));
    ASSERT_TRUE(Centroid(kGreen, &c, &green));
    // Two units at 8 pixels each make a 16 x 16 square, 256 pixels. The slack of 40 allows one
    // extra row and column: 17 * 17 = 289, which is 33 more.
    EXPECT_NEAR(red, 16 * 16, 40);
    EXPECT_NEAR(green, 16 * 16, 40);
}

TEST_F(RenderTest, WorldBendMovesFarGeometryWhereTheCpuBendSays) {
    Camera* cam = AddCamera({0, 2, -10});
    const Vector3 far(0, 2, 40);
    // Only 0.2 deep, so the whole box lies at nearly one distance from the camera.
    AddBox(far, {5, 5, 0.2f}, kRed);
    // The bend amounts are set while bending is off, so the first draw gives the straight position
    // to compare with.
    RenderSettings::bend.enabled = false;
    RenderSettings::bend.horizontalBend = 3.0f;
    RenderSettings::bend.verticalBend = -3.0f;
    Draw();
    Vector2 straight;
    ASSERT_TRUE(Centroid(kRed, &straight));
    RenderSettings::bend.enabled = true;
    Draw();
    Vector2 bent;
    ASSERT_TRUE(Centroid(kRed, &bent));
    EXPECT_GT(bent.x, straight.x + 5.0f);  // bent to the right
    EXPECT_GT(bent.y, straight.y + 5.0f);  // and down (rows grow downwards)
    // The same bend worked out on the CPU, relative to the camera, then projected to a 0 to 1
    // viewport position.
    const Vector3 predicted = cam->WorldToViewportPoint(RenderSettings::Bend(far, cam->transform()->position()));
    EXPECT_NEAR(bent.x, predicted.x * 64.0f - 0.5f, 1.5f);
    // Viewport y grows upwards and rows grow downwards, hence 1 - y. The half pixel turns a
    // position into an index as Centroid() counts them: 0.5 * 64 - 0.5 = 31.5, the middle of
    // columns 0 to 63.
    EXPECT_NEAR(bent.y, (1.0f - predicted.y) * 64.0f - 0.5f, 1.5f);
}

TEST_F(RenderTest, FogHidesWhatLiesPastItsEnd) {
    AddCamera({0, 0, -10});
    AddBox({0, 0, 100}, {30, 30, 1}, kRed);
    RenderSettings::fog = {true, kGreen, 10.0f, 50.0f, 0.0f, 0.0f};
    Draw();
    // The front of the box is 109.5 units away, past the fog's end, so the fog colour replaces the
    // red entirely.
    EXPECT_TRUE(SameColor(PixelAt(32, 32), kGreen));
    RenderSettings::fog.end = 500.0f;
    Draw();
    const Color partly = PixelAt(32, 32);
    // With the end at 500 the box lies inside the fog's range: still mostly red, with some green
    // mixed in.
    EXPECT_GT(partly.r, 0.6f);
    EXPECT_GT(partly.g, 0.05f);
}

// redDepth goes to the camera that fills the target, greenDepth to the one on the left half; left
// and right are the colours expected in each half.
struct DepthCase {
    float redDepth, greenDepth;
    Color left, right;
};

class CameraOrderTest : public RenderTest, public ::testing::WithParamInterface<DepthCase> {};

// The scene has no objects: the colours come from each camera clearing its own viewport.
TEST_P(CameraOrderTest, CamerasDrawInDepthOrderIntoTheirViewports) {
    Camera* full = AddCamera({0, 0, -10}, kRed);
    full->depth = GetParam().redDepth;
    Camera* half = AddCamera({0, 0, -10}, kGreen);
    half->depth = GetParam().greenDepth;
    half->viewport = {0.0f, 0.0f, 0.5f, 1.0f};
    Draw();
    EXPECT_TRUE(SameColor(PixelAt(8, 32), GetParam().left));
    EXPECT_TRUE(SameColor(PixelAt(56, 32), GetParam().right));
}

// With depths 0 and 1 the green half is drawn last and covers the left. With 1 and 0 the full red
// camera comes last and clears over the green.
INSTANTIATE_TEST_SUITE_P(Order, CameraOrderTest,
                         ::testing::Values(DepthCase{0, 1, kGreen, kRed}, DepthCase{1, 0, kRed, kRed}),
                         [](const auto& info) { return info.index == 0 ? "halfDrawnLast" : "fullDrawnLast"; });

TEST_F(RenderTest, CoinsSharingMeshAndMaterialAreOneDrawCall) {
    AddCamera({0, 5, -10});
    // One mesh and one material are shared by all the coins. AddBox() would not do here, as it
    // makes new ones on each call.
    auto mesh = MeshBuilder::Cylinder(0.3f, 0.1f);
    auto gold = Material::Create(Color(1, 0.8f, 0.1f, 1));
    for (int i = 0; i < 500; ++i) {
        GameObject* coin = GameObject::Create("Coin");
        // Ten coins to a row, 50 rows going away from the camera: coin 13 is at x = 3 - 4.5 =
        // -1.5, z = 1.
        coin->transform()->SetPosition({(i % 10) - 4.5f, 0.0f, static_cast<float>(i / 10)});
        coin->AddComponent<MeshRenderer>(mesh, gold);
    }
    Draw();
    EXPECT_EQ(renderer_->stats().objects, 500);
    EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(RenderTest, ObjectsOutsideTheViewAreCulled) {
    AddCamera({0, 0, -10});
    AddBox({0, 0, 0}, Vector3(1.0f), kRed);
    AddBox({0, 0, -30}, Vector3(1.0f), kRed);  // behind the camera
    AddBox({80, 0, 0}, Vector3(1.0f), kRed);   // far to the side
    Draw();
    EXPECT_EQ(renderer_->stats().objects, 1);
}

TEST_F(RenderTest, OverlaysRunAfterTheCamerasWithBlendingAndNoDepthTest) {
    AddCamera({0, 0, -10});
    std::vector<int> sizes;
    // These start as the opposite of what is expected, so an overlay that never runs fails the
    // test.
    bool blend = false, depth = true;
    const int id = renderer_->AddOverlay([&](int w, int h) {
        sizes = {w, h};
        blend = glIsEnabled(GL_BLEND);
        depth = glIsEnabled(GL_DEPTH_TEST);
    });
    Draw();
    // The overlay is given the screen's size, not that of the 64 x 64 target the camera draws
    // into.
    EXPECT_EQ(sizes, (std::vector<int>{Device::ScreenWidth(), Device::ScreenHeight()}));
    EXPECT_TRUE(blend);
    EXPECT_FALSE(depth);
    renderer_->RemoveOverlay(id);
    // Emptied so that the second draw would fill it again if the removed overlay still ran.
    sizes.clear();
    Draw();
    EXPECT_TRUE(sizes.empty());
}

TEST_F(RenderTest, PlayerViewOf60By80ReadsBackFullSize) {
    // Must come before AddCamera(), which hands the current target_ to the camera; Draw() reads
    // back that same texture.
    target_ = RenderTexture::Create(60, 80);
    AddCamera({0, 0, -10}, kGreen);
    Draw();
    ASSERT_EQ(pixels_.size(), 60u * 80u * 4u);
    EXPECT_TRUE(SameColor(Rgba(pixels_[0], pixels_[1], pixels_[2]), kGreen));
    // The last pixel starts at byte 19200 - 4 = 19196; with the first one it shows that the clear
    // reached both ends of the image.
    EXPECT_TRUE(SameColor(Rgba(pixels_[pixels_.size() - 4], pixels_[pixels_.size() - 3], pixels_[pixels_.size() - 2]), kGreen));
}

}  // namespace
}  // namespace kv
