#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "tests/support/CanvasSnapshot.h"

namespace kv {
namespace {

constexpr int kDisabledWidth = 480, kDisabledHeight = 800;
// Both buttons wear the same face and caption; only the lower one cannot be used.
const UiRect kEnabledRect{90, 200, 300, 120};
const UiRect kDisabledRect{90, 480, 300, 120};

// What the painter drew inside a canvas rect (one unit a pixel, y up from the bottom edge).
struct Patch {
    double red = 0, green = 0, blue = 0;  // mean channel values, 0..255
    int white = 0;                        // near-white pixels (caption ink)
    int pixels = 0;

    double Brightness() const { return (red + green + blue) / 3.0; }
    // How far the mean colour is from grey: 0 for grey.
    double Saturation() const { return std::max({red, green, blue}) - std::min({red, green, blue}); }
};

Patch Measure(const std::vector<uint8_t>& rgba, const UiRect& r) {
    Patch p;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            const uint8_t* px = &rgba[(static_cast<size_t>(kDisabledHeight - 1 - y) * kDisabledWidth + x) * 4];
            p.red += px[0];
            p.green += px[1];
            p.blue += px[2];
            p.white += px[0] > 235 && px[1] > 235 && px[2] > 235 ? 1 : 0;
            ++p.pixels;
        }
    p.red /= p.pixels;
    p.green /= p.pixels;
    p.blue /= p.pixels;
    return p;
}

// A green rounded button with a white caption over a dark page, as the game builds them.
class DisabledButtonRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreenSize(kDisabledWidth, kDisabledHeight);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* page = GameObject::Create("Page", canvas->transform());
        page->AddComponent<RectTransform>()->Stretch();
        page->AddComponent<Image>()->color = Rgba(24, 36, 80);
        enabled_ = Make(page, "ButtonEnabled", kEnabledRect);
        disabled_ = Make(page, "ButtonDisabled", kDisabledRect);
        disabled_->interactable = false;
        engine_.RunFrames(2);  // the buttons tint their graphics in LateUpdate
    }

    static Button* Make(GameObject* page, const char* name, const UiRect& r) {
        GameObject* go = GameObject::Create(name, page->transform());
        go->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {r.x + r.width * 0.5f, r.y + r.height * 0.5f},
                                                 {r.width, r.height});
        Image* face = go->AddComponent<Image>();
        face->sprite = ShapeSprites::RoundedPanel(16);
        face->type = Image::Type::Sliced;
        face->color = Rgba(60, 200, 90);
        GameObject* caption = GameObject::Create("Text", go->transform());
        caption->AddComponent<RectTransform>()->Stretch();
        Text* text = caption->AddComponent<Text>();
        text->text = "BUY";
        text->fontSize = 64;
        text->color = Color(1.0f);
        text->alignment = Text::Anchor::MiddleCenter;
        text->raycastTarget = false;
        Button* button = go->AddComponent<Button>();
        button->targetGraphic = face;
        return button;
    }

    Engine engine_;
    Button* enabled_ = nullptr;
    Button* disabled_ = nullptr;
};

TEST_F(DisabledButtonRenderTest, ADisabledButtonIsDrawnDimmerAndGreyerWithAGreyCaption) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    ASSERT_TRUE(enabled_->IsInteractable());
    ASSERT_FALSE(disabled_->IsInteractable());
    const test::CanvasSnapshot shot = test::PaintCanvases(kDisabledWidth, kDisabledHeight, "disabled");
    ASSERT_TRUE(shot.window) << shot.error;
    ASSERT_TRUE(shot.painted) << shot.error;
    ASSERT_TRUE(shot.window->SaveScreenshot("disabled-button.png"));

    const Patch on = Measure(shot.pixels, kEnabledRect);
    const Patch off = Measure(shot.pixels, kDisabledRect);
    // The enabled button is drawn as built: green face, white caption.
    EXPECT_GT(on.green, on.red + 60.0) << "enabled face is green";
    EXPECT_GT(on.white, 300) << "enabled caption is white";
    // The disabled one is visibly dimmer and less coloured, and not a white tile.
    EXPECT_LT(off.Brightness(), on.Brightness() * 0.8) << "on " << on.Brightness() << ", off " << off.Brightness();
    EXPECT_LT(off.Saturation(), on.Saturation() * 0.7) << "on " << on.Saturation() << ", off " << off.Saturation();
    EXPECT_LT(off.Brightness(), 200.0) << "a disabled button must not be a white tile";
    // Its caption is greyed: no white ink left, though the label is still drawn.
    EXPECT_EQ(off.white, 0);
    const Patch offCaption = Measure(shot.pixels, {kDisabledRect.x + 90, kDisabledRect.y + 30, 120, 60});
    const Patch offFace = Measure(shot.pixels, {kDisabledRect.x + 8, kDisabledRect.y + 40, 30, 40});
    EXPECT_GT(offCaption.Brightness(), offFace.Brightness() + 10.0) << "the greyed caption still reads";
}

TEST_F(DisabledButtonRenderTest, ABrightenedButtonGetsItsCaptionBackWhenItCanBeUsedAgain) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    disabled_->interactable = true;
    engine_.RunFrames(1);
    const test::CanvasSnapshot shot = test::PaintCanvases(kDisabledWidth, kDisabledHeight, "disabled");
    ASSERT_TRUE(shot.painted) << shot.error;
    const Patch on = Measure(shot.pixels, kEnabledRect);
    const Patch again = Measure(shot.pixels, kDisabledRect);
    EXPECT_NEAR(again.Brightness(), on.Brightness(), 1.0);
    EXPECT_NEAR(again.white, on.white, on.white / 50 + 2);
}

}  // namespace
}  // namespace kv
