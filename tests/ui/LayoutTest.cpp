/*
 * Checks the step from a tree of rects to a flat draw list. The first part feeds screen sizes to
 * the canvas and compares scale and bounds. The next tests place boxes under a parent and read
 * back their resolved canvas rects, with y growing upwards from the bottom left. The remaining
 * tests build a DrawList and inspect the order, alpha and cut of its commands.
 */
#include "UiFixture.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/DrawList.h"

#include <cmath>

namespace kv {
namespace {

// A screen size in pixels, with the scale and the canvas bounds, in canvas units, expected for it.
struct ScreenCase {
    int width, height;
    float scale;
    UiRect bounds;
};

class CanvasScaling : public ::testing::TestWithParam<ScreenCase> {};

// The expected scale is the smaller of width / 480 and height / 800. For 1080x2340 that is
// min(2.25, 2.925) = 2.25, so the canvas is 480 wide and 2340 / 2.25 = 1040 high. For 1536x2048 it
// is min(3.2, 2.56) = 2.56, and the width grows to 600.
TEST_P(CanvasScaling, FitsTheReferenceAreaAndGivesSpareRoomToTheLongSide) {
    Engine engine;
    const ScreenCase& c = GetParam();
    Device::SetScreenSize(c.width, c.height);
    EXPECT_FLOAT_EQ(Canvas::ScaleFactor(), c.scale);
    EXPECT_EQ(Canvas::Bounds(), c.bounds);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaling,
                         ::testing::Values(ScreenCase{480, 800, 1.0f, {0, 0, 480, 800}},
                                           ScreenCase{1080, 1800, 2.25f, {0, 0, 480, 800}},
                                           ScreenCase{1080, 2340, 2.25f, {0, 0, 480, 1040}},  // tall phone
                                           ScreenCase{1536, 2048, 2.56f, {0, 0, 600, 800}}));  // tablet

using LayoutTest = UiFixture;

TEST_F(LayoutTest, AnchorsPivotAndPositionResolveAgainstTheParentRect) {
    GameObject* panel = Box(canvas, "Panel", {0.5f, 0.5f}, {0, 100}, {300, 200});  // centre 240, 500
    // The anchor is the panel's top right, (390, 600). The offset moves it to (380, 590), and with
    // the pivot at the box's own top right, the 40x20 box starts at (340, 570).
    GameObject* corner = Box(panel, "Corner", {1, 1}, {-10, -10}, {40, 20});
    corner->GetComponent<RectTransform>()->pivot = {1, 1};
    GameObject* bar = GameObject::Create("Bar", panel->transform());
    auto* stretch = bar->AddComponent<RectTransform>();
    stretch->anchorMin = {0, 0};
    stretch->anchorMax = {1, 0};
    stretch->pivot = {0.5f, 0};
    // Across stretched anchors the size is added to the parent's span: 300 - 20 = 280 wide.
    // Vertically the anchors coincide, so 30 is the height itself. The pivot puts the bar's bottom
    // centre at (240, 405), hence x = 240 - 140 = 100.
    stretch->sizeDelta = {-20, 30};
    stretch->anchoredPosition = {0, 5};

    EXPECT_EQ(panel->GetComponent<RectTransform>()->CanvasRect(), (UiRect{90, 400, 300, 200}));
    EXPECT_EQ(corner->GetComponent<RectTransform>()->CanvasRect(), (UiRect{340, 570, 40, 20}));
    EXPECT_EQ(stretch->CanvasRect(), (UiRect{100, 405, 280, 30}));
}

TEST_F(LayoutTest, StretchFollowsTheCanvasOnATallScreen) {
    // This screen gives a 480x1040 canvas, so an inset of 10 on each side leaves 460x1020.
    Device::SetScreenSize(1080, 2340);
    GameObject* full = GameObject::Create("Full", canvas->transform());
    full->AddComponent<RectTransform>()->Stretch(10);
    EXPECT_EQ(full->GetComponent<RectTransform>()->CanvasRect(), (UiRect{10, 10, 460, 1020}));
}

TEST_F(LayoutTest, ScaleAppliesAroundThePivotToTheWholeSubtree) {
    GameObject* dialog = Box(canvas, "Dialog", {0.5f, 0.5f}, {0, 0}, {200, 100});
    GameObject* child = Box(dialog, "Child", {0, 0}, {0, 0}, {20, 20});
    child->GetComponent<RectTransform>()->pivot = {0, 0};
    // The dialog shrinks around its centre (240, 400), from 200x100 at (140, 350) to 100x50 at
    // (190, 375). The child sits on the dialog's lower left corner, so it has to move with that
    // corner as well as halve in size.
    dialog->transform()->SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(dialog->GetComponent<RectTransform>()->CanvasRect(), (UiRect{190, 375, 100, 50}));
    EXPECT_EQ(child->GetComponent<RectTransform>()->CanvasRect(), (UiRect{190, 375, 10, 10}));
}

TEST_F(LayoutTest, DrawOrderFollowsTheHierarchyAndCanvasOrder) {
    Image* back = Panel(canvas, "Back", {0.5f, 0.5f}, {0, 0}, {10, 10});
    Image* front = Panel(canvas, "Front", {0.5f, 0.5f}, {0, 0}, {10, 10});
    Image* inner = Panel(back->gameObject(), "Inner", {0.5f, 0.5f}, {0, 0}, {4, 4});
    // The overlay is created before the canvas that must draw first, so creation order alone
    // cannot produce the expected result.
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    Image* top = Panel(overlay, "Top", {0.5f, 0.5f}, {0, 0}, {2, 2});
    GameObject* later = GameObject::Create("Later");
    later->AddComponent<Canvas>()->sortingOrder = -1;
    Image* bottom = Panel(later, "Bottom", {0.5f, 0.5f}, {0, 0}, {6, 6});
    // The red channel serves as an id, so the draw order can be read back from the commands.
    back->color = Rgba(1, 0, 0);
    front->color = Rgba(2, 0, 0);
    inner->color = Rgba(3, 0, 0);
    top->color = Rgba(4, 0, 0);
    bottom->color = Rgba(5, 0, 0);

    DrawList list;
    Canvas::BuildDrawList(list);
    std::vector<int> order;
    // The colour is stored as a fraction of 255. Rounding is needed because a plain cast could
    // turn a value just under 3 into 2.
    for (const DrawCommand& cmd : list.commands()) order.push_back(static_cast<int>(std::lround(cmd.color.r * 255)));
    // Canvases go by sortingOrder, -1 first and 5 last. Within the middle one, a child follows its
    // parent and comes before the parent's next sibling: Back 1, Inner 3, Front 2.
    EXPECT_EQ(order, (std::vector<int>{5, 1, 3, 2, 4}));
}

TEST_F(LayoutTest, HiddenAndFadedBranchesDrawNothingAndGroupsMultiplyAlpha) {
    Image* shown = Panel(canvas, "Shown", {0.5f, 0.5f}, {0, 0}, {10, 10});
    Image* hidden = Panel(canvas, "Hidden", {0.5f, 0.5f}, {0, 0}, {10, 10});
    hidden->gameObject()->SetActive(false);
    // The group fades its own object as well as the child: 1 x 0.5 = 0.5 for the parent and 0.5 x
    // 0.5 = 0.25 for the child.
    shown->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* child = Panel(shown->gameObject(), "Child", {0.5f, 0.5f}, {0, 0}, {4, 4});
    child->color.a = 0.5f;

    DrawList list;
    Canvas::BuildDrawList(list);
    // The inactive image must leave no command at all. Asserting the size first also protects the
    // indexing that follows.
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_FLOAT_EQ(list.commands()[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(list.commands()[1].color.a, 0.25f);
}

TEST_F(LayoutTest, FilledAndSlicedImagesCutTheirQuads) {
    Image* bar = Panel(canvas, "Bar", {0, 0}, {0, 0}, {200, 20});
    bar->GetComponent<RectTransform>()->pivot = {0, 0};
    bar->type = Image::Type::Filled;
    // A straight fill is cut in the geometry: 200 x 0.25 = 50 units wide, with the texture width
    // cut to the same quarter so the picture is not squeezed.
    bar->fillAmount = 0.25f;
    Image* radial = Panel(canvas, "Cooldown", {0, 0}, {0, 100}, {50, 50});
    radial->type = Image::Type::Filled;
    // A radial fill keeps its quad and passes the amount on in the command, leaving the cut to the
    // painter.
    radial->fillMethod = Image::FillMethod::Radial360;
    radial->fillAmount = 0.6f;
    Image* empty = Panel(canvas, "Empty", {0, 0}, {0, 0}, {50, 50});
    empty->type = Image::Type::Filled;
    // Nothing filled means no command, which is why three images give two commands.
    empty->fillAmount = 0.0f;

    DrawList list;
    Canvas::BuildDrawList(list);
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[0].rect, (UiRect{0, 0, 50, 20}));
    EXPECT_FLOAT_EQ(list.commands()[0].uv.width, 0.25f);
    EXPECT_EQ(list.commands()[1].fill, DrawCommand::Fill::Radial);
    EXPECT_FLOAT_EQ(list.commands()[1].fillAmount, 0.6f);
}

}  // namespace
}  // namespace kv
