/*
 * Checks that turning a widget moves the corners it is drawn with and the area that takes hits,
 * while the rect in its draw command keeps level sides. Tests build widgets, set a rotation about
 * z, then read a freshly built draw list or ask PointerRouter what lies at a point. No engine
 * frame runs in between, so a turn has to take effect at once.
 */
#include "UiFixture.h"

#include <cmath>

#include "platform/ui/DrawList.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchArea.h"

namespace kv {
namespace {

// `p` turned counter-clockwise about `pivot`, worked out on its own rather than through the toolkit.
Vector2 TurnedAbout(Vector2 p, Vector2 pivot, float degrees) {
    // For example (190, 380) about (240, 400) by 90 degrees: the offset (-50, -20) becomes (20,
    // -50), giving (260, 350).
    const float a = degrees * 3.14159265f / 180.0f;
    const Vector2 d = p - pivot;
    return pivot + Vector2(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a));
}

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Every quad's corners are its laid-out rect's corners turned about the pivot.
void ExpectQuadsTurned(const DrawList& list, Vector2 pivot, float degrees) {
    // An empty list would pass the loop unchecked. The ASSERT leaves this helper only, so the
    // calling test carries on after it.
    ASSERT_FALSE(list.commands().empty());
    for (const DrawCommand& cmd : list.commands()) {
        const UiRect& r = cmd.rect;
        // Must match the order of cmd.corners: lower-left, lower-right, upper-left, upper-right,
        // which is row by row and not round the outline.
        const Vector2 corners[4] = {r.min(), {r.x + r.width, r.y}, {r.x, r.y + r.height}, r.max()};
        for (size_t i = 0; i < 4; ++i) ExpectNear(cmd.corners[i], TurnedAbout(corners[i], pivot, degrees), "corner");
    }
}

class TurnTest : public UiFixture {
protected:
    // Replaces the angle rather than adding to it; positive is counter-clockwise.
    static void Turn(Component* c, float degrees) { c->transform()->SetLocalEulerAngles({0.0f, 0.0f, degrees}); }

    DrawList Frame() {
        DrawList list;
        Canvas::BuildDrawList(list);
        return list;
    }
};

TEST_F(TurnTest, ATurnedImagesCornersLandWhereTheRotationPutsThem) {
    Image* arrow = Panel(canvas, "Arrow", {0, 0}, {240, 400}, {100, 40});
    Turn(arrow, 90.0f);
    const DrawList list = Frame();
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& cmd = list.commands()[0];
    EXPECT_EQ(cmd.rect, (UiRect{190, 380, 100, 40}));
    ExpectNear(cmd.corners[0], {260, 350}, "lower-left");
    ExpectNear(cmd.corners[1], {260, 450}, "lower-right");
    ExpectNear(cmd.corners[2], {220, 350}, "upper-left");
    ExpectNear(cmd.corners[3], {220, 450}, "upper-right");
}

TEST_F(TurnTest, AnUnturnedImageKeepsItsRectAsItsCorners) {
    Panel(canvas, "Flat", {0, 0}, {240, 400}, {100, 40});
    const DrawList list = Frame();  // the command lives in the list
    const DrawCommand& cmd = list.commands().at(0);
    EXPECT_EQ(cmd.corners[0], (Vector2{190, 380}));
    EXPECT_EQ(cmd.corners[3], (Vector2{290, 420}));
}

TEST_F(TurnTest, TheTurnIsAboutThePivot) {
    Image* hand = Panel(canvas, "Hand", {0, 0}, {100, 100}, {80, 10});
    // The anchored position belongs to the pivot, so a pivot on the left edge shifts the rect to x
    // 100..180 and keeps the turning point at (100, 100).
    hand->GetComponent<RectTransform>()->pivot = {0.0f, 0.5f};
    Turn(hand, 30.0f);
    ExpectQuadsTurned(Frame(), {100, 100}, 30.0f);
}

TEST_F(TurnTest, TurnsComposeDownTheHierarchy) {
    Image* dial = Panel(canvas, "Dial", {0, 0}, {240, 400}, {200, 200});
    Turn(dial, 90.0f);
    Image* needle = Panel(dial->gameObject(), "Needle", {0.5f, 0.5f}, {50, 0}, {20, 10});
    Turn(needle, 90.0f);
    const DrawList list = Frame();
    ASSERT_EQ(list.commands().size(), 2u);
    // The needle's pivot swings round the dial's, then the needle adds its own quarter turn.
    const DrawCommand& n = list.commands()[1];
    // The dial's turn has moved this rect but not tilted it: the offset (50, 0) became (0, 50), so
    // it is centred on (240, 450) with level sides. The corners carry the full 180 degrees.
    EXPECT_EQ(n.rect, (UiRect{230, 445, 20, 10}));
    ExpectNear(n.corners[0], {250, 455}, "lower-left, half a turn round");
    ExpectNear(n.corners[3], {230, 445}, "upper-right, half a turn round");
}

TEST_F(TurnTest, AStretchedParentSkewsATurnedChildAsScalingAfterTurningDoes) {
    GameObject* wide = Box(canvas, "Wide", {0, 0}, {240, 400}, {100, 100});
    // The parent's scale applies after the child's turn: the lower-left offset (-5, -10) turns to
    // (10, -5), then doubles in x to (20, -5), which is (260, 395). Scaling first would give (250,
    // 390).
    wide->transform()->SetLocalScale({2.0f, 1.0f, 1.0f});
    Image* bar = Panel(wide, "Bar", {0.5f, 0.5f}, {0, 0}, {10, 20});
    Turn(bar, 90.0f);
    const DrawList list = Frame();  // the command lives in the list
    const DrawCommand& cmd = list.commands().at(0);
    // The bar's width turns onto the parent's y (unstretched) and its height onto x (doubled).
    ExpectNear(cmd.corners[0], {260, 395}, "lower-left");
    ExpectNear(cmd.corners[1], {260, 405}, "lower-right");
    ExpectNear(cmd.corners[2], {220, 395}, "upper-left");
    ExpectNear(cmd.corners[3], {220, 405}, "upper-right");
}

TEST_F(TurnTest, SlicedFilledAndTextQuadsTurnWithTheirWidget) {
    Image* card = Panel(canvas, "Card", {0, 0}, {240, 400}, {200, 120});
    card->sprite = ShapeSprites::RoundedPanel(12);
    card->type = Image::Type::Sliced;
    Turn(card, 45.0f);
    {
        const DrawList list = Frame();
        // Slicing makes a 3 by 3 grid of quads, and all nine turn about the card's pivot, not
        // about their own centres.
        EXPECT_EQ(list.commands().size(), 9u);
        ExpectQuadsTurned(list, {240, 400}, 45.0f);
    }
    card->type = Image::Type::Filled;
    card->fillAmount = 0.3f;
    ExpectQuadsTurned(Frame(), {240, 400}, 45.0f);
    card->SetEnabled(false);

    GameObject* label = Box(canvas, "Label", {0, 0}, {240, 400}, {200, 40});
    label->AddComponent<Text>()->text = "GO";
    Turn(label->GetComponent<RectTransform>(), -60.0f);
    const DrawList list = Frame();
    ASSERT_EQ(list.commands().size(), 1u);
    ASSERT_NE(list.commands()[0].label, nullptr);
    ExpectQuadsTurned(list, {240, 400}, -60.0f);
}

TEST_F(TurnTest, HitsFollowTheTurnedRect) {
    Image* bar = Panel(canvas, "Bar", {0, 0}, {240, 400}, {200, 20});
    auto* touch = bar->gameObject()->AddComponent<TouchArea>();
    Turn(bar, 90.0f);
    EXPECT_EQ(PointerRouter::TargetAt({240, 480}), touch) << "inside the turned bar, outside the unturned one";
    EXPECT_EQ(PointerRouter::TargetAt({320, 400}), nullptr) << "inside the unturned bar only";
    Turn(bar, 45.0f);
    // The offset (60, 60) lies about 85 along the bar, within its half-length of 100; (60, -60)
    // lies as far across it, beyond the half-height of 10.
    EXPECT_EQ(PointerRouter::TargetAt({300, 460}), touch) << "along the diagonal";
    EXPECT_EQ(PointerRouter::TargetAt({300, 340}), nullptr) << "across the diagonal";
}

}  // namespace
}  // namespace kv
