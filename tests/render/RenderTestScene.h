#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Window.h"

namespace kv {

// A real window and renderer (under Xvfb in CI) with a fresh engine per test. Scenes draw into a
// small render texture and the tests look at its pixels.
class RenderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;
    // A renderer on the current context, drawing into a fresh target.
    void AttachRenderer();

    // Everything GL goes with the old context (renderer, target, then the window) ...
    void CloseWindow();
    // ... and comes back with a new one, the cameras drawing into the new target.
    void OpenWindow();

    // A camera at `position` looking along +z, clearing to `background`, drawing into a 64 x 64 target.
    Camera* AddCamera(const Vector3& position, const Color& background = Color(0, 0, 1, 1));
    // An unlit box of one flat colour.
    GameObject* AddBox(const Vector3& position, const Vector3& size, const Color& color, int layer = 0);
    // Draws one frame and reads the target back (row 0 at the top).
    void Draw();
    Color PixelAt(int x, int y) const;
    // Centre of the pixels close to `color`; false if none.
    bool Centroid(const Color& color, Vector2* centre, int* count = nullptr) const;

    static inline std::unique_ptr<Window> window_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<Renderer> renderer_;
    std::shared_ptr<RenderTexture> target_;
    std::vector<uint8_t> pixels_;
};

bool SameColor(const Color& a, const Color& b, float tolerance = 0.06f);

}  // namespace kv
