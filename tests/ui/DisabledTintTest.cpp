#include "WidgetFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace kv {
namespace {

// A button holding a caption, an icon and a nested toggle with its own box.
struct Built {
    Button* button;
    Text* caption;
    Image* icon;
    Image* toggleBox;
};

class DisabledTintTest : public WidgetFixture {
protected:
    Built Build() {
    Image* face = Panel(canvas, "Button", {0.5f, 0.5f}, {0, 0}, {200, 80});
    Image* icon = Panel(face->gameObject(), "Icon", {0.5f, 0.5f}, {-60, 0}, {30, 30});
    GameObject* label = GameObject::Create("Text", face->transform());
    label->AddComponent<RectTransform>()->Stretch();
    Text* caption = label->AddComponent<Text>();
    caption->text = "GO";
    Image* box = Panel(face->gameObject(), "Check", {1.0f, 0.5f}, {-20, 0}, {20, 20});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->targetGraphic = box;
    auto* button = face->gameObject()->AddComponent<Button>();
    button->targetGraphic = face;
    return {button, caption, icon, box};
    }
};

// Greying reaches the caption and icon, leaves the nested widget to itself, and lifts again.
TEST_F(DisabledTintTest, ADisabledButtonGreysItsCaptionAndIconAndGivesThemBackWhenUsable) {
    const Built b = Build();
    Frames();
    EXPECT_EQ(b.caption->tint(), Color(1.0f));
    b.button->interactable = false;
    Frames();
    EXPECT_EQ(b.button->targetGraphic->tint(), b.button->disabledColor);
    EXPECT_EQ(b.caption->tint(), b.button->disabledLabelColor);
    EXPECT_EQ(b.icon->tint(), b.button->disabledLabelColor);
    EXPECT_EQ(b.toggleBox->tint(), b.toggleBox->GetComponent<Toggle>()->normalColor) << "the toggle tints its own box";
    b.button->interactable = true;
    Frames();
    EXPECT_EQ(b.button->targetGraphic->tint(), b.button->normalColor);
    EXPECT_EQ(b.caption->tint(), Color(1.0f));
    EXPECT_EQ(b.icon->tint(), Color(1.0f));
}

// A clone of a greyed template is greyed, and brightens on its own when it can be used.
TEST_F(DisabledTintTest, ACloneOfAGreyedButtonIsGreyedAndBrightensOnItsOwn) {
    const Built b = Build();
    b.button->interactable = false;
    Frames();
    GameObject* copy = Instantiate(b.button->gameObject(), canvas->transform());
    Frames();
    Text* copyCaption = copy->GetComponentInChildren<Text>();
    EXPECT_EQ(copyCaption->tint(), b.button->disabledLabelColor);
    copy->GetComponent<Button>()->interactable = true;
    Frames();
    EXPECT_EQ(copyCaption->tint(), Color(1.0f));
    EXPECT_EQ(b.caption->tint(), b.button->disabledLabelColor) << "the template stays greyed";
}

}  // namespace
}  // namespace kv
