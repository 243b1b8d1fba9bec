// The track's painted surfaces and contact shadows as the real renderer draws them.
#include <cmath>

#include "RenderTestScene.h"
#include "content/track/SurfaceModel.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace kv {
namespace {

using Surface = TrackTextures::Surface;

const Color kLiveryRed(0.85f, 0.15f, 0.12f, 1.0f);

float Luma(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

struct Spread {
    float variance = 0.0f;
    int tinted = 0;    // pixels that carry the red of the livery
    int untinted = 0;  // dark pixels with no red cast: glass, frames, the skirt
};

class TrackSurfaceRender : public RenderTest {
protected:
    void AddSun() {
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({40, 60, 0});
        sun->AddComponent<Light>();
    }

    // A carriage side of 15 x 4.6 units across the camera's view, 8 units away.
    void AddCarriage(Surface surface) {
        SurfaceModel model;
        model.AddBox(surface, {4.2f, 4.6f, 15.0f}, glm::translate(Matrix4(1.0f), Vector3(0, 0, 0)), kLiveryRed);
        GameObject* train = GameObject::Create("Train");
        train->transform()->SetPosition({0, 0, 0});
        model.AttachTo(train);
        // Looking at its left side, from the left.
        GameObject* cam = AddCamera({-10.0f, 0.0f, 0.0f})->gameObject();
        cam->transform()->SetEulerAngles({0, 90, 0});
    }

    Spread MeasureCentre() const {
        double sum = 0.0, squares = 0.0;
        int n = 0;
        Spread s;
        for (int y = 22; y < 42; ++y)
            for (int x = 4; x < 60; ++x) {
                const Color c = PixelAt(x, y);
                const float l = Luma(c);
                sum += l;
                squares += l * l;
                ++n;
                if (c.r > 0.35f && c.r > 2.0f * c.g) ++s.tinted;
                if (l < 0.35f && c.r < c.g + 0.05f) ++s.untinted;  // a multiplied tint would leave it red
            }
        const double mean = sum / n;
        s.variance = static_cast<float>(squares / n - mean * mean);
        return s;
    }
};

// A livery shows its windows and doors: the side is far from one flat colour, the body keeps the
// train's red and the glass stays glass-coloured instead of taking the tint.
TEST_F(TrackSurfaceRender, LiveryPaintsWindowsAndDoorsOnTheTintedBody) {
    AddSun();
    AddCarriage(Surface::livery);
    Draw();
    const Spread livery = MeasureCentre();
    EXPECT_GT(livery.variance, 0.01f) << "a painted side varies";
    EXPECT_GT(livery.tinted, 150) << "the body wears the train's colour";
    EXPECT_GT(livery.untinted, 80) << "windows are glass, not red";
}

TEST_F(TrackSurfaceRender, APlainSideOfTheSameColourIsFlat) {
    AddSun();
    AddCarriage(Surface::plain);
    Draw();
    const Spread plain = MeasureCentre();
    EXPECT_LT(plain.variance, 0.0005f);
    EXPECT_EQ(plain.untinted, 0);
}

// Every painted surface has detail at the size it is laid at, and repeats without a seam.
TEST(TrackTexturesTest, EverySurfaceHasDetailAndTiles) {
    for (int i = 1; i <= static_cast<int>(Surface::planks); ++i) {
        const auto s = static_cast<Surface>(i);
        const auto t = TrackTextures::TextureFor(s);
        ASSERT_TRUE(t) << i;
        const auto& px = t->pixels();
        double sum = 0.0, squares = 0.0;
        for (size_t p = 0; p < px.size(); p += 4) {
            const double l = px[p] + px[p + 1] + px[p + 2];
            sum += l;
            squares += l * l;
        }
        const double n = static_cast<double>(px.size() / 4);
        EXPECT_GT(squares / n - (sum / n) * (sum / n), 100.0) << "surface " << i << " is flat";
        EXPECT_EQ(TrackTextures::MaterialFor(s)->texture, t);
        EXPECT_GT(TrackTextures::Tile(s), 0.5f);
    }
    Surface parsed;
    EXPECT_TRUE(TrackTextures::Parse("livery", &parsed));
    EXPECT_EQ(parsed, Surface::livery);
    EXPECT_FALSE(TrackTextures::Parse("marble", &parsed));
}

// The box mapping lays texture in world units: a box twice as long repeats twice as often.
TEST(SurfaceModelTest, UvsRunInWorldUnits) {
    for (float length : {4.0f, 8.0f}) {
        auto box = MeshBuilder::Box({2.0f, 1.0f, length});
        SurfaceModel::ProjectUv(*box, Surface::concrete, {2.0f, 1.0f, length});
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex& v : box->vertices())
            if (std::fabs(v.normal.x) > 0.9f) {
                lo = std::min(lo, v.uv.x);
                hi = std::max(hi, v.uv.x);
            }
        EXPECT_NEAR(hi - lo, length / TrackTextures::Tile(Surface::concrete), 1e-4f) << length;
    }
}

class ContactShadowRender : public RenderTest {
protected:
    // A lit white ground seen from straight above.
    void SetUpGround() {
        GameObject* sun = GameObject::Create("Sun");
        sun->transform()->SetEulerAngles({90, 0, 0});
        sun->AddComponent<Light>();
        GameObject* ground = GameObject::Create("Ground");
        auto m = Material::Create(Color(0.45f, 0.45f, 0.45f, 1.0f));  // lit, still short of white
        ground->AddComponent<MeshRenderer>(MeshBuilder::Plane(40.0f, 40.0f), m);
        GameObject* cam = AddCamera({0.0f, 10.0f, 0.0f})->gameObject();
        cam->transform()->SetEulerAngles({90, 0, 0});
    }
    BlobShadow* AddShadow(float size, float length, float yaw = 0.0f) {
        GameObject* go = GameObject::Create("Shadow");
        go->transform()->SetPosition({0.0f, 0.02f, 0.0f});
        go->transform()->SetEulerAngles({0, yaw, 0});
        auto* blob = go->AddComponent<BlobShadow>();
        blob->size = size;
        blob->length = length;
        blob->opacity = 0.6f;
        return blob;
    }
};

// Under the hero the ground is darker than beside it; with no shadow it is the same.
TEST_F(ContactShadowRender, DarkensTheGroundUnderItsObjectOnly) {
    SetUpGround();
    Draw();
    const float bare = Luma(PixelAt(32, 32));
    EXPECT_NEAR(bare, Luma(PixelAt(4, 4)), 0.02f);
    AddShadow(2.0f, 0.0f);
    Draw();
    EXPECT_LT(Luma(PixelAt(32, 32)), bare * 0.7f) << "darker under it";
    EXPECT_NEAR(Luma(PixelAt(4, 4)), bare, 0.02f) << "untouched beside it";
}

// A train's shadow runs along the train, and turns with it.
TEST_F(ContactShadowRender, ALongShadowFollowsItsObjectsLengthAndHeading) {
    SetUpGround();
    Draw();
    const float bare = Luma(PixelAt(32, 32));
    BlobShadow* blob = AddShadow(1.5f, 6.0f);
    Draw();
    // The camera looks down with +z up the picture and +x to the right, 5.5 pixels a unit: 7
    // pixels out lies inside the shadow's length and outside its width.
    const float alongZ = Luma(PixelAt(32, 25)), alongX = Luma(PixelAt(39, 32));
    EXPECT_LT(alongZ, bare * 0.85f);
    EXPECT_NEAR(alongX, bare, 0.03f);
    blob->transform()->SetEulerAngles({0, 90, 0});
    Draw();
    EXPECT_LT(Luma(PixelAt(39, 32)), bare * 0.85f);
    EXPECT_NEAR(Luma(PixelAt(32, 25)), bare, 0.03f);
}

}  // namespace
}  // namespace kv
