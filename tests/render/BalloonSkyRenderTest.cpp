// What a balloon flight sees: high above the track, looking down, the land lies below the haze.
#include "RenderTestScene.h"
#include "content/scenes/SceneLook.h"
#include "platform/render/RenderSettings.h"

namespace kv {
namespace {

class BalloonSkyRender : public RenderTest {
protected:
    void TearDown() override {
        RenderSettings::Reset();
        RenderTest::TearDown();
    }
    Camera* SkyCamera(float pitchDown) {
        Camera* cam = AddCamera({0.0f, 100.0f, 0.0f});
        cam->clearFlags = CameraClear::Skybox;
        cam->transform()->SetEulerAngles({pitchDown, 0.0f, 0.0f});
        return cam;
    }
};

bool Greenish(const Color& c) { return c.g > c.b + 0.08f && c.g > 0.25f; }

// Nothing but the sky is in view: looking down shows fields (green, varied), looking up shows sky.
TEST_F(BalloonSkyRender, LookingDownFromHighShowsLandNotAVoid) {
    SceneLook::Apply();
    SkyCamera(60.0f);
    Draw();
    int green = 0, distinct = 0;
    Color previous = PixelAt(0, 40);
    for (int x = 0; x < 64; ++x) {
        const Color c = PixelAt(x, 40);
        if (Greenish(c)) ++green;
        if (!SameColor(c, previous, 0.03f)) ++distinct;
        previous = c;
    }
    EXPECT_GT(green, 40) << "the land below is there";
    EXPECT_GT(distinct, 4) << "in fields and hedges, not one flat colour";
    EXPECT_FALSE(SameColor(PixelAt(32, 40), RenderSettings::sky.bottom, 0.1f));
}

TEST_F(BalloonSkyRender, LookingUpShowsSkyBlue) {
    SceneLook::Apply();
    SkyCamera(-60.0f);
    Draw();
    const Color up = PixelAt(32, 20);
    EXPECT_GT(up.b, up.r + 0.2f);
    EXPECT_FALSE(Greenish(up));
}

}  // namespace
}  // namespace kv
