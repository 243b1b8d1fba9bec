/*
 * Runs a badge whose background widens with the number of characters in its text, while the text
 * rectangle stays narrower by a constant margin. Each case supplies a string and the background
 * width it should produce; the test then lengthens the string to see the width follow. Heights
 * must stay as authored.
 */
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/AutoScaleUILabel.h"
#include "tests/fx/FxFixture.h"

namespace kv::test {
namespace {

struct WidthCase {
    const char* name;
    const char* text;
    float backgroundWidth;
};

class LabelWidth : public FxFixture, public ::testing::WithParamInterface<WidthCase> {};

TEST_P(LabelWidth, BackgroundGrowsPerCharacterAndTheTextKeepsItsMargin) {
    const WidthCase& c = GetParam();
    GameObject* root = GameObject::Create("Badge");
    // The badge stays inactive until its fields and starting widths are set, because the margin is
    // derived from those widths.
    root->SetActive(false);
    auto* background = root->AddComponent<RectTransform>();
    background->sizeDelta = {120, 50};
    GameObject* textObject = GameObject::Create("Text", root->transform());
    auto* textRect = textObject->AddComponent<RectTransform>();
    textRect->sizeDelta = {100, 40};
    Text* text = textObject->AddComponent<Text>();
    auto* scale = root->AddComponent<AutoScaleUILabel>();
    scale->widthStart = 40.0f;
    scale->widthPerUnit = 12.0f;
    scale->background = background;
    scale->myText = text;
    text->text = c.text;
    root->SetActive(true);
    Frames(1);
    // The margin is the authored difference, 120 - 100 = 20.
    EXPECT_FLOAT_EQ(scale->deltaWidth, 20.0f);
    EXPECT_FLOAT_EQ(background->sizeDelta.x, c.backgroundWidth);
    EXPECT_FLOAT_EQ(textRect->sizeDelta.x, c.backgroundWidth - 20.0f);
    EXPECT_FLOAT_EQ(background->sizeDelta.y, 50.0f);
    EXPECT_FLOAT_EQ(textRect->sizeDelta.y, 40.0f);

    // Two more characters at 12 each add 24.
    text->text += "ab";
    Frames(1);
    EXPECT_FLOAT_EQ(background->sizeDelta.x, c.backgroundWidth + 24.0f) << "follows the text every frame";
}

// The width is 40 + 12 per character: "+50" gives 40 + 36 = 76. Both non-Latin strings are six
// bytes long, so counting bytes would give 112 for either.
INSTANTIATE_TEST_SUITE_P(Cases, LabelWidth,
                         ::testing::Values(WidthCase{"Empty", "", 40.0f}, WidthCase{"Latin", "+50", 76.0f},
                                           // Three Arabic letters, two bytes each: counted as three.
                                           WidthCase{"Arabic", "\xd8\xb9\xd8\xb1\xd8\xa8", 76.0f},
                                           // Two CJK signs, three bytes each.
                                           WidthCase{"Japanese", "\xe6\x97\xa5\xe6\x9c\xac", 64.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test
