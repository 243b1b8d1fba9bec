#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "tests/support/CanvasSnapshot.h"

namespace kv {
namespace {

// One canvas unit per pixel.
constexpr int kTurnWidth = 480, kTurnHeight = 800;

// Arrow-yellow pixels inside a canvas rect of the screenshot.
int TurnInkInside(const std::vector<uint8_t>& rgba, const UiRect& r) {
    int ink = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const uint8_t* p = &rgba[(static_cast<size_t>(kTurnHeight - 1 - y) * kTurnWidth + x) * 4];
            ink += p[0] > 200 && p[1] > 150 && p[2] < 100 ? 1 : 0;
        }
    return ink;
}

int Area(const UiRect& r) { return static_cast<int>(r.width * r.height); }

// A guide arrow pointing right (a shaft and a triangular head) turned a quarter turn to point up.
class TurnRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreenSize(kTurnWidth, kTurnHeight);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* arrow = GameObject::Create("GuideArrow", canvas->transform());
        arrow->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {240, 400}, {160, 60});
        arrow->transform()->SetLocalEulerAngles({0.0f, 0.0f, 90.0f});
        Image* shaft = Part(arrow, "Shaft", {0.0f, 0.5f}, {0, 0}, {110, 14});
        shaft->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
        Image* head = Part(arrow, "Head", {1.0f, 0.5f}, {-30, 0}, {60, 60});
        head->sprite = ShapeSprites::IconSprite(ShapeSprites::Icon::Play);
    }

    static Image* Part(GameObject* arrow, const char* name, Vector2 anchor, Vector2 position, Vector2 size) {
        GameObject* go = GameObject::Create(name, arrow->transform());
        go->AddComponent<RectTransform>()->Place(anchor, position, size);
        Image* image = go->AddComponent<Image>();
        image->color = Rgba(255, 210, 40);
        return image;
    }

    Engine engine_;
};

TEST_F(TurnRenderTest, ATurnedArrowInksWhereItPointsAndNotWhereItWouldUnturned) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    const test::CanvasSnapshot shot = test::PaintCanvases(kTurnWidth, kTurnHeight, "ui");
    ASSERT_TRUE(shot.window) << shot.error;
    ASSERT_TRUE(shot.painted) << shot.error;
    const std::vector<uint8_t>& pixels = shot.pixels;
    ASSERT_TRUE(shot.window->SaveScreenshot("turned-arrow.png"));

    // The shaft runs up from below the pivot, 14 wide.
    const UiRect shaft{236, 330, 8, 90};
    EXPECT_GT(TurnInkInside(pixels, shaft), Area(shaft) * 9 / 10);
    // The head widens past the shaft on both sides near its base, and ends in a tip.
    EXPECT_GT(TurnInkInside(pixels, {226, 441, 6, 6}), 20) << "head, left of the shaft";
    EXPECT_GT(TurnInkInside(pixels, {248, 441, 6, 6}), 20) << "head, right of the shaft";
    EXPECT_EQ(TurnInkInside(pixels, {220, 476, 40, 30}), 0) << "beyond the tip";
    // Where the unturned arrow would lie, across the pivot to the left and right.
    EXPECT_EQ(TurnInkInside(pixels, {265, 385, 60, 30}), 0) << "unturned head";
    EXPECT_EQ(TurnInkInside(pixels, {160, 393, 60, 14}), 0) << "unturned shaft";
}

}  // namespace
}  // namespace kv
