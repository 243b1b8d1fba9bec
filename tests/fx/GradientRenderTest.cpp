/*
 * Paints a canvas holding one large label with a red-to-blue gradient, then judges the pixels read
 * back rather than the draw commands. The label's canvas rectangle times the canvas scale gives
 * the pixel rows it covers, and RedOverBlue reduces a band of those rows to one signed number,
 * positive for red and negative for blue. The painting needs a display, so without one the test is
 * skipped before the engine starts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/CanvasSnapshot.h"

namespace kv {
namespace {

constexpr int kWidth = 480, kHeight = 800;

// Red minus blue, summed over the lit pixels of screen rows [from, to) counted from the bottom.
long RedOverBlue(const std::vector<uint8_t>& rgba, int from, int to) {
    long sum = 0;
    for (int y = from; y < to; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // The buffer starts with the top row: at a height of 800, row 0 from the bottom is
            // stored row 799.
            const uint8_t* p = &rgba[(static_cast<size_t>(kHeight - 1 - y) * kWidth + x) * 4];
            // Dark pixels are passed over; an even mix such as 127 red and 127 blue is lit but
            // adds 0.
            if (p[0] + p[2] > 200) sum += p[0] - p[2];
        }
    return sum;
}

TEST(GradientRender, ALabelIsRedAtTheTopAndBlueAtTheBottom) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    Engine engine;
    Device::SetScreenSize(kWidth, kHeight);
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* box = GameObject::Create("Message", canvas->transform());
    box->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {440, 200});
    Text* label = box->AddComponent<Text>();
    label->text = "HHHH";
    label->fontSize = 120;
    auto* gradient = box->AddComponent<Gradient>();
    gradient->StartColor = Rgba(255, 0, 0);
    gradient->EndColor = Rgba(0, 0, 255);

    const test::CanvasSnapshot shot = test::PaintCanvases(kWidth, kHeight, "fx");
    ASSERT_TRUE(shot.window) << shot.error;
    ASSERT_TRUE(shot.painted) << shot.error;
    const std::vector<uint8_t>& pixels = shot.pixels;

    const UiRect drawn = label->CanvasRect();
    const float s = Canvas::ScaleFactor();
    const int bottom = static_cast<int>(drawn.y * s), top = static_cast<int>((drawn.y + drawn.height) * s);
    // The middle third is not measured, because red and blue nearly cancel there.
    const int third = (top - bottom) / 3;
    EXPECT_GT(RedOverBlue(pixels, top - third, top), 1000) << "the top of the letters is red";
    EXPECT_LT(RedOverBlue(pixels, bottom, bottom + third), -1000) << "the bottom of the letters is blue";
}

}  // namespace
}  // namespace kv
