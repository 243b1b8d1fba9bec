/*
 * Fades the sky, fog, sun and ground colours to the palette of the scene the track stream is in,
 * and keeps a wide ground plane beneath the object it sits on. Start makes the plane and its
 * material, which the later steps use. Each late update compares the stream's scene index with the
 * current target, runs any fade in progress, then moves the plane and shifts its texture. The
 * stream is looked up on the same object; without it the palette stays as it is.
 */
#include "content/scenes/WorldBackdrop.h"

#include <algorithm>
#include <cmath>

#include "content/track/TrackTextures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "run/TerrainController.h"

namespace kv {
namespace {

using Surface = TrackTextures::Surface;

struct Palette {
    Color skyTop, horizon, sun;
    float sunIntensity;
    Color ground;
    Surface groundSurface;
};

// City afternoon, green suburb, bright station, and the bonus road's dusk.
const Palette kPalettes[] = {
    {Rgba(74, 146, 240), Rgba(214, 228, 244), Rgba(255, 240, 214), 0.9f, Rgba(122, 118, 112), Surface::concrete},
    {Rgba(60, 138, 214), Rgba(200, 230, 232), Rgba(255, 250, 232), 0.85f, Rgba(104, 150, 76), Surface::leaves},
    {Rgba(96, 166, 248), Rgba(228, 238, 250), Rgba(255, 255, 248), 0.95f, Rgba(156, 150, 140), Surface::concrete},
    {Rgba(62, 48, 132), Rgba(238, 176, 204), Rgba(255, 204, 176), 0.8f, Rgba(70, 58, 110), Surface::ballast},
};
// Counted from the table, so the clamps follow when a palette is added. With four entries, scene 7
// uses the last one, index 3.
constexpr int kPaletteCount = static_cast<int>(sizeof(kPalettes) / sizeof(kPalettes[0]));
constexpr float kGroundSize = 600.0f;
constexpr float kGroundTile = 8.0f;

Color Mix(const Color& a, const Color& b, float t) { return a + (b - a) * t; }

const Palette& PaletteOf(int scene) { return kPalettes[std::clamp(scene, 0, kPaletteCount - 1)]; }

}  // namespace

int WorldBackdrop::PaletteCount() { return kPaletteCount; }

void WorldBackdrop::Start() {
    groundMaterial_ = Material::Create(Color(1.0f));
    groundMaterial_->background = true;
    // 600 / 8 gives 75 repeats, so one tile covers 8 world units; the texture shifts below divide
    // by the same tile size.
    groundMaterial_->textureScale = Vector2(kGroundSize / kGroundTile);
    GameObject* ground = GameObject::Create("BackdropGround");
    ground->AddComponent<MeshRenderer>(MeshBuilder::Plane(kGroundSize, kGroundSize, 12, 12), groundMaterial_);
    ground_ = ground;
    const auto* stream = GetComponent<TerrainController>();
    // Start and target are equal and the blend counts as finished, so the first palette appears at
    // once without a fade.
    from_ = target_ = stream ? std::clamp(stream->indexScenesNow, 0, kPaletteCount - 1) : 0;
    blend_ = 1.0f;
    Apply(1.0f);
    FollowCamera();
}

void WorldBackdrop::OnDestroy() {
    // The ground is a separate object, not a child, so it has to be removed here.
    if (ground_) Destroy(ground_.get());
}

void WorldBackdrop::LateUpdate() {
    const auto* stream = GetComponent<TerrainController>();
    const int scene = stream ? std::clamp(stream->indexScenesNow, 0, kPaletteCount - 1) : target_;
    if (scene != target_) {
        from_ = target_;
        target_ = scene;
        blend_ = 0.0f;
    }
    if (blend_ < 1.0f) {
        // Unscaled time keeps the fade running when game time is slowed or stopped. The lower
        // bound of 0.01 avoids a division by zero.
        blend_ = std::min(1.0f, blend_ + Time::unscaledDeltaTime / std::max(blendSeconds, 0.01f));
        Apply(blend_);
    }
    FollowCamera();
}

void WorldBackdrop::Apply(float t) {
    const Palette& a = PaletteOf(from_);
    const Palette& b = PaletteOf(target_);
    // Eases in and out: a quarter of the way through, t = 0.25 gives about 0.16, while 0.5 stays
    // 0.5.
    const float s = t * t * (3.0f - 2.0f * t);
    RenderSettings::sky.top = Mix(a.skyTop, b.skyTop, s);
    RenderSettings::sky.horizon = Mix(a.horizon, b.horizon, s);
    RenderSettings::fog.color = RenderSettings::sky.horizon;  // far things melt into the horizon
    if (Light* sun = Light::main()) {
        sun->color = Mix(a.sun, b.sun, s);
        sun->intensity = a.sunIntensity + (b.sunIntensity - a.sunIntensity) * s;
    }
    groundMaterial_->color = Mix(a.ground, b.ground, s);
    // Textures are not mixed but swapped at the halfway point, while the colour goes on blending.
    groundMaterial_->texture = TrackTextures::TextureFor(s < 0.5f ? a.groundSurface : b.groundSurface);
}

// Under the camera wherever it goes, its texture fixed to the track: it slides past as the track does.
void WorldBackdrop::FollowCamera() {
    GameObject* ground = ground_.get();
    if (!ground) return;
    const Vector3 eye = transform()->position();
    ground->SetActive(eye.y < highAbove);
    ground->transform()->SetPosition({eye.x, kGroundY, eye.z});
    const auto* stream = GetComponent<TerrainController>();
    GameObject* first = stream && !stream->listShowTerrain.empty() ? stream->listShowTerrain.front().get() : nullptr;
    // Movement is measured only while the same segment stays in front. When the front one changes,
    // the gap between two segments would look like a sudden jump, so that frame adds no shift.
    if (first && first == trackedSegment_.get()) {
        const float moved = first->transform()->position().z - trackedZ_;
        Vector2& offset = groundMaterial_->textureOffset;
        // A segment going from z 40 to 39.2 moves the texture by -0.1 of a tile. Keeping only the
        // fraction looks the same, as the tile repeats, and stops the offset from growing through
        // a long run.
        offset.y = std::fmod(offset.y + moved / kGroundTile, 1.0f);
    }
    trackedSegment_ = first;
    trackedZ_ = first ? first->transform()->position().z : 0.0f;
    // The camera's own sideways moves slide it the other way, so it stays put under the world.
    groundMaterial_->textureOffset.x = std::fmod(eye.x / kGroundTile, 1.0f);
}

}  // namespace kv
