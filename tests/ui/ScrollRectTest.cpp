/*
 * Drives a scrolling list and checks where its content ends up, what it reports and which rows get
 * clicked. The fixture builds the view, ten rows and the layout afresh; tests then act on them by
 * touch, at one engine frame per touch event, or by setting a position. Scrolled() reads the
 * outcome: 0 at the top, kSpare at the bottom, negative when pulled down past the top.
 */
#include "WidgetFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/VerticalLayout.h"

namespace kv {
namespace {

constexpr int kRows = 10;
constexpr float kRowHeight = 80.0f;
// Ten rows of 80 with 8 between and 8 of padding above and below.
constexpr float kContentHeight = kRows * kRowHeight + (kRows - 1) * 8.0f + 16.0f;
constexpr float kViewHeight = 300.0f;
// 888 - 300 = 588, the distance the content travels from its top position to its bottom one.
constexpr float kSpare = kContentHeight - kViewHeight;

// A 200 x 300 viewport centred at (240, 400) (y 250..550) over a list of ten row buttons.
class ScrollRectTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Image* view = Panel(canvas, "ScrollView", {0, 0}, {240, 400}, {200, kViewHeight});
        view->gameObject()->AddComponent<RectMask>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        GameObject* list = GameObject::Create("Content", view->transform());
        content = list->AddComponent<RectTransform>();
        // Anchors and pivot all sit on the view's top edge, so anchoredPosition.y is 0 at the top
        // and grows as the content moves up. The zero height is filled in by Arrange.
        content->anchorMin = {0.0f, 1.0f};
        content->anchorMax = {1.0f, 1.0f};
        content->pivot = {0.5f, 1.0f};
        content->sizeDelta = {0.0f, 0.0f};
        layout = list->AddComponent<VerticalLayout>();
        for (int i = 0; i < kRows; ++i) AddRow(i);
        // Comes after the rows, because the content's height is worked out from them. No frame has
        // run yet, so the tests rely on this call for the layout.
        layout->Arrange();
        scroll->content = content;
        scroll->AddListener([this](Vector2 p) { positions.push_back(p.y); });
    }

    void AddRow(int i) {
        const std::string name = "Row" + std::to_string(i);
        Image* row = Panel(content->gameObject(), name, {0, 1}, {0, 0}, {0, kRowHeight});
        auto* button = row->gameObject()->AddComponent<Button>();
        button->targetGraphic = row;
        button->AddListener([this, name] { clicks += name + " "; });
    }

    float Scrolled() const { return content->anchoredPosition.y; }

    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    VerticalLayout* layout = nullptr;
    std::vector<float> positions;
    std::string clicks;
};

TEST_F(ScrollRectTest, StartsAtTheTop) {
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
    EXPECT_FLOAT_EQ(content->sizeDelta.y, kContentHeight);
}

TEST_F(ScrollRectTest, ADragInsideTheListMovesTheContentWithTheFinger) {
    Press({240, 300});
    // Five moves of 20 units make 100, which puts the normalized position at 1 - 100 / 588, about
    // 0.83. The finger stays down, so no glide adds to that.
    for (int i = 1; i <= 5; ++i) MoveTo({240, 300.0f + 20.0f * i});
    EXPECT_FLOAT_EQ(Scrolled(), 100.0f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 100.0f / kSpare, 1e-4f);
    ASSERT_FALSE(positions.empty());
    EXPECT_NEAR(positions.back(), 1.0f - 100.0f / kSpare, 1e-4f);
}

TEST_F(ScrollRectTest, ADragThatBeginsOnARowScrollsAndDoesNotClickIt) {
    // A glide after the lift would carry the content past the exact 60 checked below.
    scroll->inertia = false;
    Drag({240, 500}, {240, 560}, 6);
    EXPECT_FLOAT_EQ(Scrolled(), 60.0f);
    EXPECT_EQ(clicks, "");
}

TEST_F(ScrollRectTest, ATapOnARowStillClicksIt) {
    Tap({240, 500});  // the first row spans y 462..542
    EXPECT_EQ(clicks, "Row0 ");
}

TEST_F(ScrollRectTest, PulledPastTheTopItStretchesLessAndSpringsBack) {
    Press({240, 500});
    for (int i = 1; i <= 10; ++i) MoveTo({240, 500.0f - 20.0f * i});
    const float pulled = -Scrolled();
    EXPECT_GT(pulled, 20.0f);
    EXPECT_LT(pulled, 150.0f);  // the finger went 200
    Release({240, 300});
    Frames(3);
    EXPECT_LT(-Scrolled(), pulled);  // on its way back
    Frames(60);
    EXPECT_NEAR(Scrolled(), 0.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f);
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    // Settled: nothing moves or is reported any more.
    const size_t reports = positions.size();
    Frames(5);
    EXPECT_EQ(positions.size(), reports);
}

TEST_F(ScrollRectTest, AFlickGlidesSlowerAndSlowerAndStops) {
    Drag({240, 260}, {240, 360}, 4);  // 25 units a frame
    const float released = Scrolled();
    EXPECT_GT(scroll->velocity().y, 0.0f);
    float last = released, lastSpeed = scroll->velocity().y;
    // Each of these 20 frames must advance and lose speed, so the flick also has to be gentle
    // enough not to reach the bottom within them.
    for (int i = 0; i < 20; ++i) {
        Frames();
        EXPECT_GT(Scrolled(), last);
        EXPECT_LT(scroll->velocity().y, lastSpeed);
        last = Scrolled();
        lastSpeed = scroll->velocity().y;
    }
    Frames(600);
    EXPECT_EQ(scroll->velocity(), Vector2(0.0f));
    EXPECT_GE(Scrolled(), 0.0f);
    EXPECT_LE(Scrolled(), kSpare + 1e-3f);
    EXPECT_GT(Scrolled(), released + 50.0f);
}

TEST_F(ScrollRectTest, AHardFlickEndsAtTheBottomEnd) {
    // Two moves of 140 cover 280 of the 588 units; the glide has to make up the other 308 and
    // settle on the end, not beyond it.
    Drag({240, 260}, {240, 540}, 2);
    Frames(600);
    EXPECT_NEAR(Scrolled(), kSpare, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-5f);
}

TEST_F(ScrollRectTest, WithoutInertiaItStopsOnRelease) {
    scroll->inertia = false;
    Drag({240, 260}, {240, 360}, 4);
    const float released = Scrolled();
    Frames(30);
    EXPECT_FLOAT_EQ(Scrolled(), released);
}

// The top is 1 and the bottom 0, so scrolled is (1 - normalized) * 588 after clamping: 0.5 gives
// 294, while -1 and 2 land on the two ends.
struct PositionCase {
    float normalized;
    float scrolled;
};

class ScrollPositions : public ScrollRectTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(ScrollPositions, SetsTheContentFromANormalizedPosition) {
    scroll->SetVerticalNormalizedPosition(GetParam().normalized);
    EXPECT_NEAR(Scrolled(), GetParam().scrolled, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), std::clamp(GetParam().normalized, 0.0f, 1.0f), 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(ScrollRect, ScrollPositions,
                         ::testing::Values(PositionCase{1.0f, 0.0f}, PositionCase{0.0f, kSpare},
                                           PositionCase{0.5f, kSpare * 0.5f}, PositionCase{-1.0f, kSpare},
                                           PositionCase{2.0f, 0.0f}));

TEST_F(ScrollRectTest, ContentShorterThanTheViewStaysAtTheTop) {
    // Three rows remain: 3 * 80 + 2 * 8 + 16 = 272, less than the view's 300, so there is nothing
    // to scroll and the dragged content has to come back.
    for (int i = 3; i < kRows; ++i) content->transform()->children()[static_cast<size_t>(i)]->gameObject()->SetActive(false);
    layout->Arrange();
    Drag({240, 300}, {240, 400}, 5);
    Frames(60);
    EXPECT_NEAR(Scrolled(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
}

TEST_F(ScrollRectTest, RowsAreClippedToTheViewportForDrawingAndPresses) {
    DrawList list;
    Canvas::BuildDrawList(list);
    const UiRect view{140, 250, 200, kViewHeight};
    int clipped = 0;
    for (const DrawCommand& cmd : list.commands()) {
        // The panel that carries the mask is not clipped by it. Rows from 4 on lie wholly below
        // the view (row 4 ends at y 190) yet are still counted, so commands out of view stay in
        // the list.
        if (!cmd.clipped) continue;
        ++clipped;
        EXPECT_EQ(cmd.clip, view);
    }
    EXPECT_EQ(clipped, kRows);  // every row, none of them unclipped
    // Row 3 spans y 198..278: its part inside the view clicks, its part below does not.
    Tap({240, 220});
    EXPECT_EQ(clicks, "");
    Tap({240, 270});
    EXPECT_EQ(clicks, "Row3 ");
}

}  // namespace
}  // namespace kv
