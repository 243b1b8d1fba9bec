/*
 * Checks sliders and toggles by touching them through the engine's input and by calling their
 * setters, then compares their state with what their listeners were told. Slider reports collect
 * in values; toggle changes go into one log shared by all toggles, so the order between them
 * shows. Setting a state that already holds must report nothing, which lets tests compare these
 * records whole.
 */
#include "WidgetFixture.h"

#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace kv {
namespace {

// A 200 x 40 slider centred at (240, 400): x runs 140..340, y 380..420.
class SliderTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Image* track = Panel(canvas, "SliderSensitivity", {0, 0}, {240, 400}, {200, 40});
        slider = track->gameObject()->AddComponent<Slider>();
        slider->targetGraphic = track;
        fill = Box(track->gameObject(), "Fill", {0, 0}, {0, 0}, {0, 0})->GetComponent<RectTransform>();
        // With no size of its own the fill covers just the span between its anchors, so
        // anchorMax.x is the filled fraction of the track.
        fill->sizeDelta = Vector2(0.0f);
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {0.0f, 1.0f};
        handle = Panel(track->gameObject(), "Handle", {0, 0.5f}, {0, 0}, {20, 40})->GetComponent<RectTransform>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> values;
};

// The point is in canvas units: x 190 is (190 - 140) / 200 = 0.25 along the track and y 390 is
// (390 - 380) / 40 = 0.25 up it, while the reversed directions give 0.75. The last two cases land
// right on an edge, which has to count as a hit.
struct DirectionCase {
    Slider::Direction direction;
    Vector2 point;
    float value;
};

class SliderDirections : public SliderTest, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(SliderDirections, ATapSetsTheValueWhereItLands) {
    slider->direction = GetParam().direction;
    Tap(GetParam().point);
    EXPECT_NEAR(slider->value(), GetParam().value, 1e-4f);
    // Press and release together make one report, as the lift at the same point changes nothing. A
    // case expecting 0 would fail here, because the slider starts at 0.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], GetParam().value, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Slider, SliderDirections,
                         ::testing::Values(DirectionCase{Slider::Direction::LeftToRight, {190, 400}, 0.25f},
                                           DirectionCase{Slider::Direction::RightToLeft, {190, 400}, 0.75f},
                                           DirectionCase{Slider::Direction::BottomToTop, {240, 390}, 0.25f},
                                           DirectionCase{Slider::Direction::TopToBottom, {240, 390}, 0.75f},
                                           DirectionCase{Slider::Direction::RightToLeft, {140, 400}, 1.0f},
                                           DirectionCase{Slider::Direction::LeftToRight, {340, 400}, 1.0f}));

struct RangeCase {
    float minValue, maxValue;
    bool wholeNumbers;
    float set, expected;
};

class SliderRanges : public SliderTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(SliderRanges, ValuesAreClampedAndRounded) {
    const RangeCase& c = GetParam();
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->wholeNumbers = c.wholeNumbers;
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.expected);
}

// 42.5 becomes 42, so a half is not rounded up as std::round would do. The last case sets 0 with a
// minimum of 1, so the lower limit has to come from minValue and not from zero.
INSTANTIATE_TEST_SUITE_P(Slider, SliderRanges,
                         ::testing::Values(RangeCase{0, 100, true, 42.6f, 43}, RangeCase{0, 100, true, 42.5f, 42},
                                           RangeCase{0, 100, true, -5, 0}, RangeCase{0, 100, true, 150, 100},
                                           RangeCase{0, 1, false, 0.37f, 0.37f}, RangeCase{-10, 10, false, 3.25f, 3.25f},
                                           RangeCase{1, 5, true, 0, 1}));

TEST_F(SliderTest, DraggingFollowsTheFingerAndMovesFillAndHandle) {
    // The finger's place decides, not the distance it moved: (300 - 140) / 200 is 0.8, where the
    // 150 units dragged would make 0.75.
    Drag({150, 400}, {300, 400}, 5);
    EXPECT_NEAR(slider->value(), 0.8f, 1e-4f);
    EXPECT_NEAR(fill->anchorMax.x, 0.8f, 1e-4f);
    EXPECT_NEAR(handle->anchorMin.x, 0.8f, 1e-4f);
    EXPECT_NEAR(handle->anchorMax.x, 0.8f, 1e-4f);
    // The handle's centre is drawn at 80% of the track.
    EXPECT_NEAR(handle->CanvasRect().center().x, 140.0f + 160.0f, 1e-3f);
    ASSERT_GE(values.size(), 2u);
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GT(values[i], values[i - 1]);
}

TEST_F(SliderTest, ADragPastTheEndStopsAtTheMaximum) {
    slider->maxValue = 100.0f;
    slider->wholeNumbers = true;
    // Steps of 65 take the finger to 395 and 460, past the track's end at 340; the drag has to
    // keep hold of the slider out there.
    Drag({200, 400}, {460, 400}, 4);
    EXPECT_FLOAT_EQ(slider->value(), 100.0f);
    EXPECT_FLOAT_EQ(values.back(), 100.0f);
}

TEST_F(SliderTest, OnlyChangesAreReported) {
    slider->SetValueWithoutNotify(0.5f);
    EXPECT_TRUE(values.empty());
    EXPECT_NEAR(fill->anchorMax.x, 0.5f, 1e-6f);
    slider->SetValue(0.5f);
    EXPECT_TRUE(values.empty());
    slider->SetNormalizedValue(0.2f);
    // With the range at 0 to 1 the normalized value is the value itself, and the single entry
    // shows that the two calls before stayed silent.
    EXPECT_EQ(values, std::vector<float>{0.2f});
}

TEST_F(SliderTest, ANonInteractableSliderIgnoresPresses) {
    slider->interactable = false;
    Tap({300, 400});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(values.empty());
}

class ToggleTest : public WidgetFixture {
protected:
    Toggle* MakeToggle(const std::string& name, Vector2 centre, ToggleGroup* group = nullptr) {
        Image* box = Panel(canvas, name, {0, 0}, centre, {60, 60});
        auto* t = box->gameObject()->AddComponent<Toggle>();
        t->targetGraphic = box;
        t->graphic = Panel(box->gameObject(), "Checkmark", {0.5f, 0.5f}, {0, 0}, {40, 40});
        t->SetGroup(group);
        t->AddListener([this, name](bool on) { log += name + (on ? "+ " : "- "); });
        return t;
    }
    std::string log;
};

TEST_F(ToggleTest, ATapFlipsItAndItsCheckMarkFollows) {
    Toggle* t = MakeToggle("Music", {100, 100});
    Graphic* check = t->graphic.get();
    Frames();
    EXPECT_FALSE(check->enabled());
    Tap({100, 100});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(check->enabled());
    // This time the visible check mark covers the middle of the box, and the tap still has to
    // reach the toggle behind it.
    Tap({100, 100});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(check->enabled());
    EXPECT_EQ(log, "Music+ Music- ");
}

TEST_F(ToggleTest, QuietChangesAndUnusableTogglesReportNothing) {
    Toggle* t = MakeToggle("Music", {100, 100});
    t->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(t->graphic->enabled());
    // Already on, so this is no change and stays out of the log, although this setter does notify.
    t->SetIsOn(true);
    t->interactable = false;
    Tap({100, 100});
    EXPECT_TRUE(t->isOn());
    EXPECT_EQ(log, "");
}

TEST_F(ToggleTest, AGroupKeepsOneOn) {
    auto* group = GameObject::Create("Tabs", canvas->transform())->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {100, 100}, group);
    Toggle* b = MakeToggle("B", {200, 100}, group);
    MakeToggle("C", {300, 100}, group);
    a->SetIsOn(true);
    Tap({200, 100});
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_EQ(group->ActiveToggle(), b);
    Tap({200, 100});  // the toggle that is on stays on
    EXPECT_TRUE(b->isOn());
    // The one going off is told first, so a handler sees one toggle on at a time.
    EXPECT_EQ(log, "A+ A- B+ ");
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchOffLetsTheLastOneGoOff) {
    auto* group = GameObject::Create("Tabs", canvas->transform())->AddComponent<ToggleGroup>();
    group->allowSwitchOff = true;
    Toggle* a = MakeToggle("A", {100, 100}, group);
    Tap({100, 100});
    Tap({100, 100});
    EXPECT_FALSE(a->isOn());
    EXPECT_EQ(group->ActiveToggle(), nullptr);
}

TEST_F(ToggleTest, AClonedToggleJoinsTheGroupOfItsOriginal) {
    auto* group = GameObject::Create("Tabs", canvas->transform())->AddComponent<ToggleGroup>();
    Toggle* a = MakeToggle("A", {100, 100}, group);
    a->SetIsOn(true);
    GameObject* copy = Instantiate(a->gameObject(), canvas->transform());
    auto* clone = copy->GetComponent<Toggle>();
    ASSERT_EQ(clone->group(), group);
    // Off then on ends with a request to be on, whatever state the copy began in. A going off
    // shows that the clone is a working member and does not merely hold the group's pointer.
    clone->SetIsOn(false);
    clone->SetIsOn(true);
    EXPECT_FALSE(a->isOn());
}

}  // namespace
}  // namespace kv
