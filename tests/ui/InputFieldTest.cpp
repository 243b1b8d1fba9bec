/*
 * Drives a text field through injected input, much as a player would: a tap gives or takes the
 * focus, and text, keys and compositions are injected into Input and then frames are run so the
 * field can act on them. The checks read three things apart: the field's value, the label that
 * shows it and the changes and submits recorded by the listeners. Value and label are compared
 * separately because a composition or a password makes them differ. Typing reaches the field only
 * once it has the focus, so Focus() comes before Type() and Key().
 */
#include "WidgetFixture.h"

#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace kv {
namespace {

// A 300 x 50 field centred at (240, 400) with a left-aligned label and a placeholder.
class InputFieldTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Image* box = Panel(canvas, "InputName", {0, 0}, {240, 400}, {300, 50});
        field = box->gameObject()->AddComponent<InputField>();
        field->targetGraphic = box;
        label = MakeLabel(box->gameObject(), "Text");
        hint = MakeLabel(box->gameObject(), "Placeholder");
        hint->text = "Your name";
        field->textComponent = label;
        field->placeholder = hint;
        // The listeners append instead of overwriting, so a test sees how many times each one
        // fired and in what order, not just the last text.
        field->AddChangedListener([this](const std::string& t) { changes.push_back(t); });
        field->AddSubmitListener([this](const std::string& t) { submits.push_back(t); });
    }

    static Text* MakeLabel(GameObject* parent, const std::string& name) {
        GameObject* go = GameObject::Create(name, parent->transform());
        // The 5 unit inset matters to the caret test: the field spans x 90 to 390, so left-aligned
        // text starts at 95.
        go->AddComponent<RectTransform>()->Stretch(5.0f);
        auto* t = go->AddComponent<Text>();
        t->alignment = Text::Anchor::MiddleLeft;
        t->wrap = false;
        return t;
    }

    // The whole string goes in as one piece before the frames run, so one call makes one change:
    // "Ann" then "a" records two changes, not four.
    void Type(const std::string& utf8) {
        Input::InjectText(utf8);
        Frames();
    }
    // Frames run after both the press and the release, so calling this twice with the same key
    // counts as two presses.
    void Key(KeyCode key) {
        Input::InjectKey(key, true);
        Frames();
        Input::InjectKey(key, false);
        Frames();
    }
    // A failed ASSERT leaves only this helper; the calling test would go on.
    void Focus() {
        Tap({240, 400});
        ASSERT_TRUE(field->isFocused());
    }

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes, submits;
};

// Text typed before the focus is dropped, not kept for later: the value after Focus() starts at
// "Ann", without "lost".
TEST_F(InputFieldTest, TypedTextGoesInOnlyWhileFocused) {
    Type("lost");
    EXPECT_EQ(field->text(), "");
    Focus();
    Type("Ann");
    Type("a");
    EXPECT_EQ(field->text(), "Anna");
    EXPECT_EQ(label->text, "Anna");
    EXPECT_EQ(changes, (std::vector<std::string>{"Ann", "Anna"}));
}

struct LimitCase {
    int limit;
    const char* typed;
    const char* kept;
};

class InputFieldLimits : public InputFieldTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(InputFieldLimits, TheCharacterLimitCountsCharactersNotBytes) {
    field->characterLimit = GetParam().limit;
    Focus();
    Type(GetParam().typed);
    Type("z");  // a full field takes nothing more
    EXPECT_EQ(field->text(), GetParam().kept);
}

// In the second case five characters of three bytes each are typed and the limit of 3 keeps nine
// bytes. In the third, four characters take five bytes. In the last, the tab and the newline are
// dropped without using up the limit, so "a" and "b" fill it and "c" is refused.
INSTANTIATE_TEST_SUITE_P(InputField, InputFieldLimits,
                         ::testing::Values(LimitCase{5, "abcdefg", "abcde"},
                                           LimitCase{3, "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xa7\xe3\x81\x99", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e"},
                                           LimitCase{4, "Jos\xc3\xa9 Luis", "Jos\xc3\xa9"},
                                           LimitCase{2, "a\tb\nc", "ab"}));

TEST_F(InputFieldTest, BackspaceDeleteAndArrowsEditAtTheCaret) {
    Focus();
    Type("Ren\xc3\xa9");  // René
    // Backspace must remove the whole two-byte character; taking one byte would leave broken
    // UTF-8.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text(), "Ren");
    Key(KeyCode::LeftArrow);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(field->caretPosition(), 1);
    Type("\xc3\xb6");  // ö
    EXPECT_EQ(field->text(), "R\xc3\xb6" "en");
    // The insertion moved the caret from 1 to 2, so Delete takes the "e" that follows it.
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text(), "R\xc3\xb6n");
    Key(KeyCode::RightArrow);
    Key(KeyCode::RightArrow);  // already at the end
    EXPECT_EQ(field->caretPosition(), 3);
}

TEST_F(InputFieldTest, TextBeingComposedShowsAtTheCaretUntilItIsCommitted) {
    Focus();
    Type("ab");
    Input::InjectComposition("にほ");
    Frames();
    EXPECT_EQ(label->text, "abにほ");
    EXPECT_EQ(field->text(), "ab") << "composing is not typing yet";
    EXPECT_EQ(changes, (std::vector<std::string>{"ab"}));
    Type("日本");
    EXPECT_EQ(field->text(), "ab日本");
    EXPECT_EQ(label->text, "ab日本") << "the committed text replaces the composition";
    Input::InjectComposition("x");
    Frames();
    // An empty composition ends the current one without committing anything.
    Input::InjectComposition("");
    Frames();
    EXPECT_EQ(label->text, "ab日本") << "a cancelled composition leaves nothing behind";
}

TEST_F(InputFieldTest, PasswordsShowAsDots) {
    field->contentType = InputField::ContentType::Password;
    Focus();
    Type("s3cr\xc3\xa9t");
    EXPECT_EQ(field->text(), "s3cr\xc3\xa9t");
    // Six dots for six characters, although the password is seven bytes long.
    EXPECT_EQ(label->text, "\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2\xe2\x80\xa2");
}

TEST_F(InputFieldTest, ReturnSubmitsAndEndsTheEditing) {
    Focus();
    Type("mia@example.org");
    Key(KeyCode::Return);
    EXPECT_EQ(submits, std::vector<std::string>{"mia@example.org"});
    EXPECT_FALSE(field->isFocused());
    Type("x");
    EXPECT_EQ(field->text(), "mia@example.org");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEditingWithoutSubmitting) {
    Focus();
    Tap({50, 50});
    EXPECT_FALSE(field->isFocused());
    EXPECT_TRUE(submits.empty());
}

TEST_F(InputFieldTest, ThePlaceholderShowsOnlyWhileEmptyAndIdle) {
    Frames();
    EXPECT_TRUE(hint->enabled());
    Focus();
    // The focus alone hides the placeholder; the field is still empty here.
    EXPECT_FALSE(hint->enabled());
    Tap({50, 50});
    EXPECT_TRUE(hint->enabled());
    field->SetText("Kai");
    EXPECT_FALSE(hint->enabled());
    EXPECT_EQ(changes, std::vector<std::string>{"Kai"});
    // The placeholder must follow a silent change too, while the list of changes stays at one
    // entry.
    field->SetTextWithoutNotify("");
    EXPECT_TRUE(hint->enabled());
    EXPECT_EQ(changes.size(), 1u);
}

TEST_F(InputFieldTest, TheCaretBlinksAfterTheLastCharacterWithoutRedrawingTheText) {
    Focus();
    Type("Wi");
    Image* caret = field->caret.get();
    ASSERT_TRUE(caret);
    const float afterTwo = caret->CanvasRect().center().x;
    Type("lma");
    const float afterFive = caret->CanvasRect().center().x;
    EXPECT_GT(afterTwo, 100.0f);  // right of the field's left edge (90) plus the inset
    EXPECT_GT(afterFive, afterTwo + 20.0f);
    // The caret sits at the end of the drawn text.
    const LabelBitmap* bitmap = label->Bitmap();
    // Dividing by pixelsPerUnit turns the bitmap's width into canvas units, the units of
    // CanvasRect().
    EXPECT_NEAR(afterFive, 95.0f + bitmap->width / bitmap->pixelsPerUnit, 2.0f);

    // Counted after the label has been drawn, so any increase below would come from the blinking.
    const int rasters = label->rasterCount();
    int flips = 0;
    bool shown = caret->enabled();
    for (int i = 0; i < 120; ++i) {  // two seconds
        Frames();
        if (caret->enabled() != shown) ++flips;
        shown = caret->enabled();
    }
    // Three to five changes in two seconds mean phases of about half a second; the range allows
    // for where in a phase the count begins.
    EXPECT_GE(flips, 3);
    EXPECT_LE(flips, 5);
    EXPECT_EQ(label->rasterCount(), rasters);
    Tap({50, 50});
    EXPECT_FALSE(caret->enabled());
}

TEST_F(InputFieldTest, ANonInteractableFieldCannotBeFocused) {
    field->interactable = false;
    Tap({240, 400});
    EXPECT_FALSE(field->isFocused());
}

}  // namespace
}  // namespace kv
