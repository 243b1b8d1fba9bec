/*
 * Checks a gradient at two levels: the colour it computes for a fraction of the way across, and
 * the draw commands a label turns into when the gradient splits it into bands. The band tests
 * share a fixture that builds one label on a canvas, and they change its gradient or text before
 * calling Draw. Bands come in order from the EndColor side to the StartColor side, and they all
 * cut their piece out of the same label bitmap.
 */
#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/fx/FxFixture.h"

namespace kv::test {
namespace {

const Color kTop = Rgba(255, 255, 255), kBottom = Rgba(255, 150, 0);

void ExpectColorNear(const Color& actual, const Color& expected, float tolerance) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

struct BlendCase {
    const char* name;
    float fraction;
    float offset;
    float expectedT;  // share of StartColor
};

class GradientBlend : public ::testing::TestWithParam<BlendCase> {};

TEST_P(GradientBlend, MixesFromEndToStartAndClamps) {
    const BlendCase& c = GetParam();
    Gradient g;
    g.StartColor = Color(1.0f, 0.0f, 0.2f, 1.0f);
    g.EndColor = Color(0.0f, 1.0f, 0.6f, 0.5f);
    g.Offset = c.offset;
    // The mix runs from EndColor to StartColor, so a share of 0 gives EndColor and 1 gives
    // StartColor.
    ExpectColorNear(g.ColorAt(c.fraction), glm::mix(g.EndColor, g.StartColor, c.expectedT), 1e-5f);
}

// The expected share is the fraction minus the offset, held within 0 and 1: 0.5 - 0.25 gives 0.25,
// 0.1 - 0.3 falls below zero and gives 0, and 0.8 + 0.5 runs past one and gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, GradientBlend,
                         ::testing::Values(BlendCase{"BottomIsEnd", 0.0f, 0.0f, 0.0f}, BlendCase{"TopIsStart", 1.0f, 0.0f, 1.0f},
                                           BlendCase{"Middle", 0.5f, 0.0f, 0.5f},
                                           BlendCase{"OffsetShiftsTowardsEnd", 0.5f, 0.25f, 0.25f},
                                           BlendCase{"OffsetClampsAtEnd", 0.1f, 0.3f, 0.0f},
                                           BlendCase{"NegativeOffsetClampsAtStart", 0.8f, -0.5f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class LabelGradient : public FxFixture {
protected:
    void SetUp() override {
        FxFixture::SetUp();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* box = GameObject::Create("Label", canvas->transform());
        box->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {300, 80});
        label = box->AddComponent<Text>();
        label->text = "BONUS";
        label->fontSize = 40;
        gradient = box->AddComponent<Gradient>();
        gradient->StartColor = kTop;
        gradient->EndColor = kBottom;
    }

    // The returned reference belongs to the fixture's one list, so a later Draw changes what an
    // earlier reference shows. Tests that draw repeatedly also rely on the build replacing the old
    // commands instead of adding to them.
    const std::vector<DrawCommand>& Draw() {
        Canvas::BuildDrawList(list);
        return list.commands();
    }

    Text* label = nullptr;
    Gradient* gradient = nullptr;
    DrawList list;
};

TEST_F(LabelGradient, VerticalBandsTileTheLabelFromBottomColourToTopColour) {
    const auto& bands = Draw();
    ASSERT_GT(bands.size(), 8u);
    const LabelBitmap* bitmap = label->Bitmap();
    ASSERT_TRUE(bitmap);
    const DrawCommand& bottom = bands.front();
    const DrawCommand& top = bands.back();
    // An end band has one flat colour taken from somewhere within its own slice, so it may miss
    // the pure end colour by up to one band's share: with 10 bands, 0.1 per channel.
    const float share = 1.0f / static_cast<float>(bands.size());
    ExpectColorNear(bottom.color, kBottom, share);
    ExpectColorNear(top.color, kTop, share);
    // Screen y grows upwards while the bitmap's v grows downwards, so the walk up the bands starts
    // at v = 1 and must finish at 0. A gap or an overlap between neighbours shows up as a mismatch
    // in either running value.
    float y = bottom.rect.y, v = 1.0f;
    for (size_t i = 0; i < bands.size(); ++i) {
        const DrawCommand& band = bands[i];
        EXPECT_EQ(band.label, bitmap) << "every band draws the one bitmap";
        EXPECT_FLOAT_EQ(band.rect.x, bottom.rect.x);
        EXPECT_NEAR(band.rect.y, y, 1e-3f) << "band " << i << " starts where the one below ends";
        EXPECT_NEAR(band.uv.y + band.uv.height, v, 1e-5f) << "band " << i << " shows the rows above the last";
        if (i > 0) {
            EXPECT_GE(band.color.g, bands[i - 1].color.g) << "green rises from the bottom colour to the top";
        }
        y += band.rect.height;
        v = band.uv.y;
    }
    EXPECT_NEAR(v, 0.0f, 1e-5f) << "the top band reaches the bitmap's top row";
    EXPECT_NEAR(y - bottom.rect.y, bitmap->height / bitmap->pixelsPerUnit, 1e-2f);
}

TEST_F(LabelGradient, HorizontalBandsRunFromEndColourAtTheLeft) {
    gradient->GradientType = Gradient::Type::Horizontal;
    const auto& bands = Draw();
    ASSERT_GT(bands.size(), 8u);
    const float share = 1.0f / static_cast<float>(bands.size());
    ExpectColorNear(bands.front().color, kBottom, share);
    ExpectColorNear(bands.back().color, kTop, share);
    EXPECT_LT(bands.front().rect.x, bands.back().rect.x);
    EXPECT_NEAR(bands.front().uv.x, 0.0f, 1e-6f);
    EXPECT_NEAR(bands.back().uv.x + bands.back().uv.width, 1.0f, 1e-5f);
}

TEST_F(LabelGradient, ChangingTheGradientRedrawsWithoutRasterisingAgain) {
    Draw();
    // The count is taken after a first draw, so that rasterising the text for the first time is
    // not mistaken for a redraw.
    const int rasters = label->rasterCount();
    gradient->EndColor = Rgba(255, 0, 0);
    ExpectColorNear(Draw().front().color, Rgba(255, 0, 0), 0.05f);
    gradient->GradientType = Gradient::Type::Horizontal;
    Draw();
    gradient->SetEnabled(false);
    const auto& plain = Draw();
    ASSERT_EQ(plain.size(), 1u) << "a switched-off gradient leaves one plain quad";
    ExpectColorNear(plain.front().color, Color(1.0f), 1e-6f);
    EXPECT_EQ(label->rasterCount(), rasters);
}

TEST_F(LabelGradient, LabelAlphaFadesEveryBand) {
    label->color.a = 0.5f;
    gradient->EndColor.a = 0.5f;
    const auto& bands = Draw();
    // The label's alpha multiplies the gradient's: 0.5 * 0.5 = 0.25 at the bottom, and 0.5 * 1 =
    // 0.5 at the top, where StartColor is opaque.
    EXPECT_NEAR(bands.front().color.a, 0.25f, 0.02f);
    EXPECT_NEAR(bands.back().color.a, 0.5f, 0.02f);
}

}  // namespace
}  // namespace kv::test
