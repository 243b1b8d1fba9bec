#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "platform/core/Layers.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace kv {
namespace {

// One kind of material: how it is set up and the colour its flat front face must show with no
// light in the scene (ambient white, no sun) and the fog off.
struct KindCase {
    const char* name;
    bool lit;
    bool textured;
    bool tintMask;
    Color material;
    Color texel;  // every texel of the texture
    Color expected;
};

const KindCase kKinds[] = {
    {"plain", false, false, false, Color(0.9f, 0.2f, 0.1f, 1), Color(1.0f), Color(0.9f, 0.2f, 0.1f, 1)},
    {"plainWithTintMaskButNoTexture", false, false, true, Color(0.2f, 0.7f, 0.3f, 1), Color(1.0f),
     Color(0.2f, 0.7f, 0.3f, 1)},
    {"textured", false, true, false, Color(1.0f, 1.0f, 0.0f, 1), Color(0.5f, 1.0f, 1.0f, 1), Color(0.5f, 1.0f, 0.0f, 1)},
    {"tintMaskTints", false, true, true, Color(0.2f, 0.4f, 1.0f, 1), Color(1.0f, 1.0f, 1.0f, 1),
     Color(0.2f, 0.4f, 1.0f, 1)},
    {"tintMaskKeepsThePaint", false, true, true, Color(0.2f, 0.4f, 1.0f, 1), Color(0.9f, 0.6f, 0.1f, 0),
     Color(0.9f, 0.6f, 0.1f, 1)},
    {"lit", true, false, false, Color(0.3f, 0.8f, 0.6f, 1), Color(1.0f), Color(0.3f, 0.8f, 0.6f, 1)},
    {"litTextured", true, true, false, Color(0.6f, 0.6f, 1.0f, 1), Color(1.0f, 0.5f, 0.5f, 1), Color(0.6f, 0.3f, 0.5f, 1)},
    {"litTintMask", true, true, true, Color(0.8f, 0.2f, 0.2f, 1), Color(0.5f, 1.0f, 1.0f, 1), Color(0.4f, 0.2f, 0.2f, 1)},
};

std::shared_ptr<Texture> OneColourTexture(const Color& c) {
    std::vector<uint8_t> px(4 * 4 * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
        px[i + 1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
        px[i + 2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
        px[i + 3] = static_cast<uint8_t>(c.a * 255.0f + 0.5f);
    }
    return Texture::Create(4, 4, px.data());
}

std::shared_ptr<Material> MaterialFor(const KindCase& k) {
    auto m = Material::Create(k.material);
    m->lit = k.lit;
    m->tintMask = k.tintMask;
    if (k.textured) m->texture = OneColourTexture(k.texel);
    return m;
}

GameObject* AddBoxWith(const Vector3& position, float size, std::shared_ptr<Material> material) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition(position);
    go->AddComponent<MeshRenderer>(MeshBuilder::Box(Vector3(size)), std::move(material));
    return go;
}

class MaterialKindTest : public RenderTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MaterialKindTest, FrontFaceShowsTheColourItsMaterialMakes) {
    AddCamera({0, 0, -10});
    AddBoxWith({0, 0, 0}, 3.0f, MaterialFor(GetParam()));
    Draw();
    const Color c = PixelAt(32, 32);
    EXPECT_TRUE(SameColor(c, GetParam().expected, 0.03f))
        << GetParam().name << ": got " << c.r << " " << c.g << " " << c.b;
}

INSTANTIATE_TEST_SUITE_P(Kinds, MaterialKindTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Every kind in one frame, in a row, each drawn through its own shader: each must land where the
// camera puts it (every shader got the camera's matrices) and keep its own colour (no material
// state leaks from the kind drawn before it), whatever order the frame draws them in.
TEST_F(RenderTest, EveryMaterialKindInOneFrameLandsInPlaceWithItsOwnColour) {
    Camera* cam = AddCamera({0, 0, -20});
    cam->fieldOfView = 40.0f;
    const int n = static_cast<int>(std::size(kKinds));
    for (int i = 0; i < n; ++i) {
        const float x = (static_cast<float>(i) - (n - 1) * 0.5f) * 1.6f;
        AddBoxWith({x, 0, static_cast<float>(i % 3) * 0.5f}, 1.0f, MaterialFor(kKinds[i]));
    }
    Draw();
    EXPECT_EQ(renderer_->stats().objects, n);
    for (const KindCase& k : kKinds) {
        int count = 0;
        Vector2 centre;
        EXPECT_TRUE(Centroid(k.expected, &centre, &count)) << k.name << " is missing or has the wrong colour";
        EXPECT_GT(count, 4) << k.name;
        EXPECT_NEAR(centre.y, 31.5f, 3.0f) << k.name << " is off the camera's horizon";
    }
    // The leftmost and rightmost boxes sit on their side of the picture.
    Vector2 first, last;
    ASSERT_TRUE(Centroid(kKinds[0].expected, &first));
    ASSERT_TRUE(Centroid(kKinds[n - 1].expected, &last));
    EXPECT_LT(first.x, 16.0f);
    EXPECT_GT(last.x, 48.0f);
}

// A scene lit by a sun: the lit shaders take its light, the unlit ones ignore it.
TEST_F(RenderTest, ASunBrightensLitKindsOnlyAndEachKindAlike) {
    AddCamera({0, 0, -10});
    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({0, 0, 0});  // shines along +z onto the faces the camera sees
    Light* light = sun->AddComponent<Light>();
    light->ambientSky = light->ambientGround = Color(0.2f, 0.2f, 0.2f, 1);
    light->color = Color(1.0f);
    light->intensity = 0.5f;
    const Color grey(0.5f, 0.5f, 0.5f, 1);
    // Expected: ambient 0.2 plus half-Lambert full on (1.0) at intensity 0.5 = 0.7 of the colour.
    struct Row {
        bool lit, textured;
        float expected;
    } rows[] = {{true, false, 0.35f}, {true, true, 0.35f}, {false, false, 0.5f}, {false, true, 0.5f}};
    for (const Row& r : rows) {
        auto m = Material::Create(grey);
        m->lit = r.lit;
        if (r.textured) m->texture = OneColourTexture(Color(1.0f));
        GameObject* box = AddBoxWith({0, 0, 0}, 3.0f, m);
        Draw();
        const Color c = PixelAt(32, 32);
        EXPECT_NEAR(c.r, r.expected, 0.03f) << "lit " << r.lit << " textured " << r.textured;
        DestroyImmediate(box);
    }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

// The ground the camera stands over is drawn after what stands on it, so each pixel is shaded
// about once: the fragment count of the opaque pass is the picture's pixels, not pixels plus the
// box hiding part of the ground.
TEST_F(RenderTest, GroundUnderTheCameraIsShadedOnlyWhereNothingStandsOnIt) {
    Camera* cam = AddCamera({0, 6, -6});
    cam->transform()->SetEulerAngles({45, 0, 0});
    auto groundMaterial = Material::Create(Color(0.2f, 0.8f, 0.2f, 1));
    groundMaterial->lit = false;
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(MeshBuilder::Plane(200.0f, 200.0f), groundMaterial);
    // Farther from the camera than the ground's centre: nearest-first alone would draw it last.
    AddBox({0, 1, 5}, {3, 2, 3}, Color(0.9f, 0.1f, 0.1f, 1));
    renderer_->CountFragments(true);
    Draw();
    int boxPixels = 0, groundPixels = 0;
    Vector2 centre;
    ASSERT_TRUE(Centroid(Color(0.9f, 0.1f, 0.1f, 1), &centre, &boxPixels));
    ASSERT_TRUE(Centroid(Color(0.2f, 0.8f, 0.2f, 1), &centre, &groundPixels));
    ASSERT_GT(boxPixels, 200);
    EXPECT_EQ(boxPixels + groundPixels, 64 * 64) << "the ground fills the rest of the view";
    const int64_t shaded = renderer_->stats().opaqueFragments;
    EXPECT_GE(shaded, 64 * 64);
    EXPECT_LT(shaded, 64 * 64 + boxPixels / 4) << "the ground was shaded under the box";
    // Without counting nothing is counted.
    renderer_->CountFragments(false);
    Draw();
    EXPECT_EQ(renderer_->stats().opaqueFragments, 0);
}

}  // namespace
}  // namespace kv
