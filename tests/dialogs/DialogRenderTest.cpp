/*
 * Draws each game dialog in three languages in a hidden window and checks the pixels. The test
 * parameter picks an entry of Dialogs() and a language; Show builds that dialog over a backdrop,
 * Paint renders the canvas and reads the image back, and the helpers count matching pixels or look
 * for missing glyphs. Fonts, window and painter are set up once for the whole suite, while each
 * test has its own engine. Without a display there is no painter and the tests skip.
 */
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/dialogs/CooldownDialogs.h"
#include "content/dialogs/DialogFrame.h"
#include "content/dialogs/PauseDialog.h"
#include "content/dialogs/RateDialog.h"
#include "content/dialogs/SaveMeDialog.h"
#include "content/dialogs/SettingsDialog.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr int kWidth = 720, kHeight = 1200;

// Pixels inside a canvas rect of the screenshot that pass a test.
int PixelsInside(const std::vector<uint8_t>& rgba, const UiRect& r, const std::function<bool(const uint8_t*)>& test) {
    const float s = Canvas::ScaleFactor();
    int count = 0;
    // The canvas measures y from the bottom and the screenshot counts rows from the top, so the
    // range is flipped. At scale 1 a rect with y 100 and height 50 covers rows 1050 to 1149. Parts
    // that lie outside the image are not counted.
    for (int y = static_cast<int>(kHeight - (r.y + r.height) * s); y < static_cast<int>(kHeight - r.y * s); ++y)
        for (int x = static_cast<int>(r.x * s); x < static_cast<int>((r.x + r.width) * s); ++x)
            if (x >= 0 && y >= 0 && x < kWidth && y < kHeight && test(&rgba[(static_cast<size_t>(y) * kWidth + x) * 4]))
                ++count;
    return count;
}

// Compares red, green and blue, each within 13 steps of 255, and leaves out alpha. A channel of
// 0.5 becomes 127 and accepts 114 to 140.
bool Near(const uint8_t* p, const Color& c) {
    const auto close = [](uint8_t v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(f * 255.0f)) < 14; };
    return close(p[0], c.r) && close(p[1], c.g) && close(p[2], c.b);
}


// Characters beyond ASCII that the label's font lacks; ASCII falls back to the default font.
std::string MissingGlyphs(const Text& label) {
    const std::shared_ptr<Font> font = label.font ? label.font : Font::Default();
    std::ostringstream missing;
    // Parsed first, so that markup is not taken for text. The two direction marks U+200F and
    // U+200E are skipped because they have no visible shape.
    for (const RichText::Run& run : RichText::Parse(label.text, Color(1.0f)))
        for (char32_t c : Utf8::Decode(run.text))
            if (c > 0x7F && c != 0x200F && c != 0x200E && !font->HasGlyph(c)) missing << "U+" << std::hex << static_cast<uint32_t>(c) << ' ';
    return missing.str();
}

// Depth first and starting with root itself, so the first match in child order wins; null when no
// object has the name.
GameObject* FindDeep(GameObject* root, const std::string& name) {
    if (root->name() == name) return root;
    for (Transform* child : root->transform()->children())
        if (GameObject* found = FindDeep(child->gameObject(), name)) return found;
    return nullptr;
}

// Find returns an empty text on success and fills in the face; otherwise the result is null, and
// the language still gets an entry in the font list.
std::shared_ptr<Font> LanguageFont(const std::string& lang, FontCatalog::Slot slot) {
    FontCatalog::Face face;
    return FontCatalog::Find(lang, slot, face).empty() ? Font::Load(face.path, face.index) : nullptr;
}

int LanguageIndex(const std::string& code) {
    for (size_t i = 0; i < AllLanguages::listLangShort.size(); ++i)
        if (AllLanguages::listLangShort[i] == code) return static_cast<int>(i);
    return -1;
}

// One dialog to draw. The build function makes it under the given canvas, and languageOperation
// names the message sent once it is active; empty means none is sent. The card and title names say
// which objects to measure.
struct DialogCase {
    std::string name;
    std::function<GameObject*(Transform*)> build;
    std::string languageOperation;
    std::string card = "Card";    // the drawn panel that holds the content
    std::string title = "Title";  // the label naming the dialog
};

// A test refers to a dialog by its position here, so the range at the end of the file must cover
// exactly these entries. The names become part of test and screenshot names.
std::vector<DialogCase> Dialogs() {
    return {
        {"settings", BuildMessageSetting, "StartShowMessage"},
        {"pause", [](Transform* c) { return BuildMessagePauseGame(c, nullptr); }, "UpdateLanguages"},
        {"countdown", BuildMessageTimeCount, "StartCount", "PanelStartIn", "TextStartIn"},
        {"saveme", BuildMessageSaveMe, "StartShowMessage"},
        {"buykeys", BuildMessageBuyKeys, "", "Card", "TextNeedKeys"},
        {"rate", BuildMessageRate, "StartShowMessage"},
        {"bonusfirst", BuildMessageBonusFirst, "", "Card", "TextTitleBonusFirst"},
        {"freekeys", BuildCooldownKey, "ShowMessageBox"},
        {"freeboards", BuildCooldownSkis, "ShowMessageBox"},
    };
}

class DialogRenderTest : public ::testing::TestWithParam<std::tuple<int, std::string>> {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        // The font lists run parallel to listLangShort and are filled by appending, so leftovers
        // would shift every language to the wrong font.
        AllLanguages::listFontLangA.clear();
        AllLanguages::listFontLangB.clear();
        for (const std::string& lang : AllLanguages::listLangShort) {
            AllLanguages::listFontLangA.push_back(LanguageFont(lang, FontCatalog::Slot::A));
            AllLanguages::listFontLangB.push_back(LanguageFont(lang, FontCatalog::Slot::B));
        }
        // Leaves the painter null, which is what the test looks at to skip itself.
        if (!std::getenv("DISPLAY")) return;
        window_ = Window::Open({.width = kWidth, .height = kHeight, .title = "dialogs", .hidden = true}, nullptr);
        if (window_) painter_ = std::make_unique<CanvasPainter>();
    }
    static void TearDownTestSuite() {
        // The painter goes first, while the window that owns its GL context still exists.
        painter_.reset();
        window_.reset();
    }

    void SetUp() override { Device::SetScreenSize(kWidth, kHeight); }

    // A sky-and-track backdrop with the dialog open over it, in the given language.
    GameObject* Show(const DialogCase& dialog, const std::string& lang) {
        // The language and the amounts are set before the dialog is built, so whatever it reads
        // while building or on its message is already in place.
        Modules::indexLanguage = LanguageIndex(lang);
        Modules::totalKey = 7;
        Modules::totalSkis = 3;
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        GameObject* sky = GameObject::Create("Sky", canvas->transform());
        sky->AddComponent<RectTransform>()->Stretch();
        sky->AddComponent<Image>()->color = Rgba(110, 180, 235);
        GameObject* box = dialog.build(canvas->transform());
        box->SetActive(true);
        if (!dialog.languageOperation.empty()) box->TrySendMessage(dialog.languageOperation);
        // One frame lets the new components start before anything is painted.
        engine_.RunFrames(1);
        return box;
    }

    std::vector<uint8_t> Paint() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter_->Paint(kWidth, kHeight);
        return window_->ReadPixels();
    }

    Engine engine_;
    static inline std::unique_ptr<Window> window_;
    static inline std::unique_ptr<CanvasPainter> painter_;
};

TEST_P(DialogRenderTest, TheCardTitleAndEveryLabelAreDrawnInTheLanguage) {
    if (!painter_) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
    ASSERT_TRUE(painter_->ok()) << painter_->error();
    const DialogCase dialog = Dialogs().at(static_cast<size_t>(std::get<0>(GetParam())));
    const std::string lang = std::get<1>(GetParam());
    ASSERT_GE(LanguageIndex(lang), 0);
    GameObject* box = Show(dialog, lang);
    const std::vector<uint8_t> pixels = Paint();
    ASSERT_TRUE(window_->SaveScreenshot("dialog_" + dialog.name + "_" + lang + ".png")) << IMG_GetError();

    GameObject* card = FindDeep(box, dialog.card);
    ASSERT_NE(card, nullptr);
    const UiRect cardRect = card->GetComponent<RectTransform>()->CanvasRect();
    const Color cardColor = card->GetComponent<Image>()->color;
    const int cardPixels = PixelsInside(pixels, cardRect, [&](const uint8_t* p) { return Near(p, cardColor); });
    // The rect is in canvas units, so its area is multiplied by the scale twice, once for each
    // direction, to compare with a pixel count.
    const float cardArea = cardRect.width * cardRect.height * Canvas::ScaleFactor() * Canvas::ScaleFactor();
    // A fifth of the area is enough, because labels, buttons and pictures cover part of the card's
    // own colour.
    EXPECT_GT(cardPixels, cardArea * 0.2f) << "the card is not drawn";

    GameObject* titleObject = FindDeep(box, dialog.title);
    ASSERT_NE(titleObject, nullptr);
    Text* title = titleObject->GetComponent<Text>();
    ASSERT_FALSE(title->text.empty());
    // The title must use the slot A font at the language's own index, which shows that the dialog
    // applied the language and did not keep a default.
    EXPECT_EQ(title->font, AllLanguages::listFontLangA.at(static_cast<size_t>(Modules::indexLanguage)));
    const UiRect titleRect = title->GetComponent<RectTransform>()->CanvasRect();
    // Titles are drawn in white, so nearly white pixels inside the title's rect count as its ink.
    const int white = PixelsInside(pixels, titleRect, [](const uint8_t* p) { return p[0] > 225 && p[1] > 225 && p[2] > 225; });
    EXPECT_GT(white, 80) << "no title ink: " << title->text;

    // Covers every label in the dialog, not just the title. The glyph check finds characters the
    // font cannot show, and the ink check finds text that comes out blank.
    for (Text* label : box->GetComponentsInChildren<Text>()) {
        if (label->text.empty()) continue;
        EXPECT_EQ(MissingGlyphs(*label), "") << label->gameObject()->name() << ": " << label->text;
        EXPECT_GT(label->Bitmap()->InkPixels(), 20) << label->gameObject()->name();
    }
}

// Nine dialogs in three languages make 27 tests, with names such as settings_EN. GoogleTest allows
// only letters, digits and underscores there, which the dialog names must respect.
INSTANTIATE_TEST_SUITE_P(AllDialogs, DialogRenderTest,
                         ::testing::Combine(::testing::Range(0, 9), ::testing::Values("EN", "SA", "JP")),
                         [](const auto& info) {
                             return Dialogs().at(static_cast<size_t>(std::get<0>(info.param))).name + "_" +
                                    std::get<1>(info.param);
                         });

}  // namespace
}  // namespace kv
