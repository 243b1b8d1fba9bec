/*
 * Gives each test a new engine, renderer and small target, while the window is static and shared
 * by the whole suite. Draw() runs one frame and copies the target into pixels_; PixelAt() and
 * Centroid() read only that copy, so a scene change shows in them after the next Draw().
 */
#include "RenderTestScene.h"

#include <cmath>

#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace kv {

constexpr int kSize = 64;

void RenderTest::SetUpTestSuite() {
    std::string error;
    window_ = Window::Open({}, &error);
    ASSERT_TRUE(window_) << error;
}

void RenderTest::TearDownTestSuite() { window_.reset(); }

void RenderTest::SetUp() {
    ASSERT_TRUE(window_);
    RenderSettings::Reset();
    engine_ = std::make_unique<Engine>(EngineConfig{false, 1});
    AttachRenderer();
}

void RenderTest::AttachRenderer() {
    renderer_ = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer_->ok()) << renderer_->error();
    engine_->AddSystem(renderer_.get());
    target_ = RenderTexture::Create(kSize, kSize);
}

void RenderTest::CloseWindow() {
    // AddSystem() was handed a raw pointer, so the renderer is taken out of the engine before it
    // is destroyed.
    engine_->RemoveSystem(renderer_.get());
    renderer_.reset();
    target_.reset();
    window_.reset();
}

void RenderTest::OpenWindow() {
    std::string error;
    window_ = Window::Open({}, &error);
    ASSERT_TRUE(window_) << error;
    ASSERT_NO_FATAL_FAILURE(AttachRenderer());
    // AttachRenderer() has replaced target_, so cameras from before must be moved to it, or Draw()
    // would read a texture they do not draw into.
    for (Camera* cam : Camera::allCameras()) cam->targetTexture = target_;
}

void RenderTest::TearDown() {
    // The engine is null when SetUp() stopped at its window check.
    if (engine_) engine_->RemoveSystem(renderer_.get());
    engine_.reset();
    renderer_.reset();
    RenderSettings::Reset();
}

Camera* RenderTest::AddCamera(const Vector3& position, const Color& background) {
    GameObject* go = GameObject::Create("Camera");
    go->transform()->SetPosition(position);
    Camera* cam = go->AddComponent<Camera>();
    cam->clearFlags = CameraClear::SolidColor;
    cam->backgroundColor = background;
    cam->targetTexture = target_;
    return cam;
}

GameObject* RenderTest::AddBox(const Vector3& position, const Vector3& size, const Color& color, int layer) {
    GameObject* go = GameObject::Create("Box");
    go->transform()->SetPosition(position);
    go->SetLayer(layer);
    auto material = Material::Create(color);
    material->lit = false;
    go->AddComponent<MeshRenderer>(MeshBuilder::Box(size, 8), material);
    return go;
}

void RenderTest::Draw() {
    engine_->Frame(1.0f / 60.0f);
    ASSERT_TRUE(target_->ReadPixels(&pixels_));
}

Color RenderTest::PixelAt(int x, int y) const {
    // Four bytes a pixel: in a target 64 wide, (32, 32) starts at byte (32 * 64 + 32) * 4 = 8320.
    const uint8_t* p = &pixels_[static_cast<size_t>(y * target_->width() + x) * 4];
    return Rgba(p[0], p[1], p[2], p[3]);
}

bool RenderTest::Centroid(const Color& color, Vector2* centre, int* count) const {
    Vector2 sum(0.0f);
    int n = 0;
    for (int y = 0; y < target_->height(); ++y)
        for (int x = 0; x < target_->width(); ++x)
            if (SameColor(PixelAt(x, y), color)) {
                // Sums pixel indices, not pixel middles: columns 28 to 35 average to 31.5.
                sum += Vector2(x, y);
                ++n;
            }
    // The count is written even when nothing matches; the centre is then left untouched.
    if (count) *count = n;
    if (n == 0) return false;
    *centre = sum / static_cast<float>(n);
    return true;
}

bool SameColor(const Color& a, const Color& b, float tolerance) {
    // Alpha is not compared. The default tolerance of 0.06 is about 15 steps of 255.
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

}  // namespace kv
