#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/GlContext.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Image.h"
#include "platform/ui/LabelAtlas.h"
#include "platform/ui/LabelBitmap.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ShapeSprites.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "tests/ui/OneQuadPainter.h"

namespace kv {
namespace {

// One canvas unit per pixel.
constexpr int kScreenW = 480, kScreenH = 800;

struct Rgb {
    int r, g, b;
};

// A pixel of a picture read back with rows from the top, at a canvas point (y up).
Rgb At(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(static_cast<size_t>(kScreenH - 1 - y) * kScreenW + x) * 4];
    return {p[0], p[1], p[2]};
}

struct Difference {
    int pixels = 0;  // pixels apart by more than the rounding of one colour level
    int worst = 0;
};

Difference Compare(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    Difference d;
    for (size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4) {
        int most = 0;
        for (size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a[i + c]) - int(b[i + c])));
        d.worst = std::max(d.worst, most);
        d.pixels += most > 2 ? 1 : 0;
    }
    return d;
}

class BatchedPaint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
        std::string error;
        window_ = Window::Open({.width = kScreenW, .height = kScreenH, .title = "painter", .hidden = true}, &error);
        ASSERT_TRUE(window_) << error;
        Device::SetScreenSize(kScreenW, kScreenH);
        canvas_ = GameObject::Create("Canvas");
        canvas_->AddComponent<Canvas>();
        painter_ = std::make_unique<CanvasPainter>();
        ASSERT_TRUE(painter_->ok()) << painter_->error();
    }
    void TearDown() override {
        painter_.reset();
        engine_.DestroyAll();
    }

    static GameObject* Box(GameObject* parent, const std::string& name, Vector2 center, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent->transform());
        go->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, center, size);
        return go;
    }
    static Image* Panel(GameObject* parent, const std::string& name, Vector2 center, Vector2 size, Color color) {
        Image* image = Box(parent, name, center, size)->AddComponent<Image>();
        image->sprite = ShapeSprites::RoundedPanel(12);
        image->type = Image::Type::Sliced;
        image->color = color;
        return image;
    }
    static Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 center, Vector2 size) {
        Text* label = Box(parent, name, center, size)->AddComponent<Text>();
        label->text = text;
        label->fontSize = 22;
        return label;
    }

    // The canvases by the painter under test, on black.
    std::vector<uint8_t> Batched() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter_->Paint(width_, height_);
        return window_->ReadPixels();
    }
    // The same frame's list drawn a quad at a time.
    std::vector<uint8_t> OneAtATime() {
        test::OneQuadPainter reference;
        EXPECT_TRUE(reference.ok());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        reference.Paint(painter_->lastFrame(), width_, height_, Canvas::ScaleFactor(width_, height_));
        referenceDraws_ = reference.draws();
        return window_->ReadPixels();
    }
    void ExpectSamePicture(const char* what) {
        const std::vector<uint8_t> batched = Batched();
        const std::vector<uint8_t> plain = OneAtATime();
        const Difference d = Compare(batched, plain);
        EXPECT_EQ(d.pixels, 0) << what << ": pixels that differ (worst by " << d.worst << " levels)";
        EXPECT_GT(referenceDraws_, painter_->stats().draws) << what;
        window_->SaveScreenshot(std::string("batched-") + what + ".png");
    }

    Engine engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<CanvasPainter> painter_;
    GameObject* canvas_ = nullptr;
    int referenceDraws_ = 0;
    int width_ = kScreenW, height_ = kScreenH;

    void BuildDialog();
};

// A dialog over a page: a sliced panel, a title in a gradient, a scroll view whose rows run past
// its top and bottom edges, and a close button.
void BatchedPaint::BuildDialog() {
    Image* page = Box(canvas_, "Page", {240, 400}, {480, 800})->AddComponent<Image>();
    page->color = Rgba(24, 36, 80);
    GameObject* dialog = Panel(canvas_, "Dialog", {240, 400}, {400, 560}, Rgba(230, 230, 240))->gameObject();
    Text* title = Label(dialog, "Title", "Settings", {200, 520}, {300, 50});
    title->fontSize = 34;
    auto* gradient = title->gameObject()->AddComponent<Gradient>();
    gradient->StartColor = Rgba(255, 220, 60);
    gradient->EndColor = Rgba(220, 60, 40);
    GameObject* viewport = Box(dialog, "Viewport", {200, 260}, {340, 380});
    viewport->AddComponent<Image>()->color = Rgba(60, 70, 100);
    viewport->AddComponent<RectMask>();
    for (int i = 0; i < 8; ++i) {
        // Rows 60 apart from 30 below the viewport's bottom edge to past its top.
        Image* row = Panel(viewport, "Row" + std::to_string(i), {170, -30.0f + i * 60.0f}, {320, 50}, Rgba(90, 170, 90));
        Label(row->gameObject(), "Caption", "Row " + std::to_string(i) + " ~ g\xc3\xa9", {120, 25}, {200, 40});
        Box(row->gameObject(), "Icon", {290, 25}, {30, 30})->AddComponent<Image>()->sprite = ShapeSprites::IconSprite(ShapeSprites::Icon::Check);
    }
    Image* close = Box(dialog, "Close", {370, 530}, {40, 40})->AddComponent<Image>();
    close->sprite = ShapeSprites::IconSprite(ShapeSprites::Icon::Close);
    close->color = Rgba(200, 40, 40);
}

TEST_F(BatchedPaint, ADialogWithAScrollViewLooksAsWhenDrawnAQuadAtATime) {
    BuildDialog();
    engine_.RunFrames(1);
    ExpectSamePicture("dialog");

    const std::vector<uint8_t> picture = Batched();
    // The viewport spans canvas y 150..530 (x 70..410); the first row's lower half lies below it.
    const Rgb below = At(picture, 200, 125);
    EXPECT_EQ(below.g > 150 && below.r < 120, false) << "a row is drawn under the viewport's bottom edge";
    const Rgb belowPanel = At(picture, 200, 140);
    EXPECT_GT(belowPanel.r, 200) << "the dialog's own panel shows under the viewport";
    const Rgb inside = At(picture, 200, 210);  // the second row's middle
    EXPECT_GT(inside.g, 150);
    EXPECT_LT(inside.r, 120);
    EXPECT_LT(painter_->stats().draws, 6) << "a handful of draws: the page, the clipped rows, the rest";
}

// On a larger screen the canvas is scaled and labels are made for its pixels: still the same
// picture, quad for quad.
TEST_F(BatchedPaint, AScaledDialogLooksAsWhenDrawnAQuadAtATime) {
    width_ = 720, height_ = 1280;
    std::string error;
    window_.reset();
    window_ = Window::Open({.width = width_, .height = height_, .title = "painter", .hidden = true}, &error);
    ASSERT_TRUE(window_) << error;
    Device::SetScreenSize(width_, height_);
    ASSERT_GT(Canvas::ScaleFactor(width_, height_), 1.4f);
    BuildDialog();
    engine_.RunFrames(1);
    ExpectSamePicture("dialog-scaled");
    EXPECT_LT(painter_->stats().draws, 6);
}

// A radial fill (a quarter of a disc, clockwise from the top) beside a panel and label turned by
// 30 degrees.
TEST_F(BatchedPaint, ARadialFillAndATurnedWidgetLookAsWhenDrawnAQuadAtATime) {
    Image* dial = Box(canvas_, "Dial", {140, 600}, {200, 200})->AddComponent<Image>();
    dial->sprite = ShapeSprites::Disc();
    dial->type = Image::Type::Filled;
    dial->fillMethod = Image::FillMethod::Radial360;
    dial->fillAmount = 0.25f;
    dial->color = Rgba(240, 60, 60);
    Image* turned = Panel(canvas_, "Turned", {300, 300}, {260, 90}, Rgba(60, 120, 220));
    turned->transform()->SetLocalEulerAngles({0.0f, 0.0f, 30.0f});
    Label(turned->gameObject(), "Caption", "Turned label", {130, 45}, {220, 60});
    engine_.RunFrames(1);
    ExpectSamePicture("radial-turned");

    const std::vector<uint8_t> picture = Batched();
    const Rgb shown = At(picture, 175, 635);  // up and right of the centre: in the first quarter
    EXPECT_GT(shown.r, 200);
    const Rgb cut = At(picture, 105, 565);  // down and left: cut away
    EXPECT_LT(cut.r, 20);
    const Rgb cutRight = At(picture, 175, 565);  // down and right: the second quarter, cut away
    EXPECT_LT(cutRight.r, 20);
    // The turned panel's long axis rises to the right: a point along it is blue, the unturned
    // panel's corner is not.
    const Rgb along = At(picture, 300 + 100, 300 + 55);
    EXPECT_GT(along.b, 180);
    const Rgb corner = At(picture, 300 + 120, 300 - 38);
    EXPECT_LT(corner.b, 60);
}

// Panels and labels that share the atlas merge into one draw, however many there are.
TEST_F(BatchedPaint, QuadsSharingTheAtlasMergeIntoOneDraw) {
    for (int i = 0; i < 30; ++i) {
        const Vector2 at{60.0f + (i % 3) * 150.0f, 60.0f + (i / 3) * 70.0f};
        Image* flat = Box(canvas_, "Flat" + std::to_string(i), at, {140, 60})->AddComponent<Image>();
        flat->color = Rgba(40 + i * 5, 80, 120);
        Label(canvas_, "Label" + std::to_string(i), "Item " + std::to_string(i), at, {130, 50});
    }
    engine_.RunFrames(1);
    Batched();
    EXPECT_EQ(painter_->stats().quads, 60);
    EXPECT_EQ(painter_->stats().draws, 1);
    EXPECT_EQ(painter_->stats().atlasPages, 1);
    EXPECT_EQ(painter_->stats().labelUploads, 30);
    // A steady frame uploads its vertices once and no label again.
    Batched();
    EXPECT_EQ(painter_->stats().draws, 1);
    EXPECT_EQ(painter_->stats().bufferUploads, 1);
    EXPECT_EQ(painter_->stats().labelUploads, 0);
    EXPECT_EQ(painter_->atlas().counts().labels, 30);
}

// Each change of clip starts a draw, and draw order holds across them: two scroll views with an
// unclipped panel between them, which overlaps both.
TEST_F(BatchedPaint, AScissorChangeSplitsTheDrawAndKeepsTheOrder) {
    for (int v = 0; v < 2; ++v) {
        GameObject* viewport = Box(canvas_, "Viewport" + std::to_string(v), {240, 200.0f + v * 300.0f}, {300, 200});
        viewport->AddComponent<RectMask>();
        for (int i = 0; i < 3; ++i) Panel(viewport, "Row" + std::to_string(i), {150, 40.0f + i * 70.0f}, {280, 60}, Rgba(80, 200, 80));
        if (v == 0) Box(canvas_, "Between", {240, 330}, {100, 400})->AddComponent<Image>()->color = Rgba(200, 40, 200, 128);
    }
    engine_.RunFrames(1);
    const std::vector<uint8_t> batched = Batched();
    EXPECT_EQ(painter_->stats().draws, 3);
    const std::vector<uint8_t> plain = OneAtATime();
    EXPECT_EQ(Compare(batched, plain).pixels, 0);
    // Over the lower view the half-clear panel lies on the rows; the upper view's rows lie on it.
    const Rgb lower = At(batched, 240, 210), upper = At(batched, 240, 440);  // middles of rows
    EXPECT_GT(lower.r, 120) << "the panel drawn after the lower rows covers them";
    EXPECT_GT(upper.g, 180) << "the upper rows drawn after the panel cover it";
    EXPECT_LT(upper.r, 100);
}

// A draw binds eight textures; a ninth starts the next.
TEST_F(BatchedPaint, MoreTexturesThanADrawBindsStartAnother) {
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 12; ++i) {
        std::vector<uint8_t> rgba(16 * 16 * 4, 255);
        for (size_t p = 0; p < rgba.size(); p += 4) rgba[p] = static_cast<uint8_t>(i * 20);
        sprites.push_back(Sprite::Create(Texture::Create(16, 16, rgba.data())));
        Box(canvas_, "Sprite" + std::to_string(i), {40.0f + i * 36.0f, 400}, {32, 32})->AddComponent<Image>()->sprite = sprites.back();
    }
    engine_.RunFrames(1);
    const std::vector<uint8_t> batched = Batched();
    EXPECT_EQ(painter_->stats().draws, 2);
    EXPECT_EQ(painter_->stats().quads, 12);
    EXPECT_EQ(Compare(batched, OneAtATime()).pixels, 0);
    EXPECT_EQ(At(batched, 40 + 11 * 36, 400).r, 220) << "the last sprite draws its own texture";
}

// A button's tint, a group's fade and the label's own colour redraw the label without making or
// uploading it again.
TEST_F(BatchedPaint, TintFadeAndColourChangesNeverRasteriseOrUploadALabelAgain) {
    GameObject* group = Box(canvas_, "Group", {240, 400}, {480, 800});
    CanvasGroup* fade = group->AddComponent<CanvasGroup>();
    GameObject* face = Panel(group, "ButtonPlay", {240, 400}, {300, 100}, Rgba(60, 200, 90))->gameObject();
    Button* button = face->AddComponent<Button>();
    Text* caption = Label(face, "Text", "PLAY", {150, 50}, {260, 80});
    caption->fontSize = 48;
    engine_.RunFrames(2);
    const std::vector<uint8_t> first = Batched();
    const int rasters = caption->rasterCount();
    ASSERT_EQ(painter_->stats().labelUploads, 1);

    button->interactable = false;
    engine_.RunFrames(2);
    const std::vector<uint8_t> disabled = Batched();
    EXPECT_GT(Compare(first, disabled).pixels, 1000) << "the disabled tint shows";
    fade->alpha = 0.5f;
    const std::vector<uint8_t> faded = Batched();
    EXPECT_GT(Compare(disabled, faded).pixels, 1000) << "the fade shows";
    caption->color = Rgba(255, 60, 60);
    const std::vector<uint8_t> red = Batched();
    EXPECT_GT(Compare(faded, red).pixels, 100) << "the colour shows";
    EXPECT_EQ(Compare(red, OneAtATime()).pixels, 0);
    EXPECT_EQ(caption->rasterCount(), rasters);
    EXPECT_EQ(painter_->stats().labelUploads, 0);
    // Colour markup keeps its colours in the bitmap, so its label's colour is made into it.
    caption->text = "<color=green>PL</color>AY";
    Batched();
    EXPECT_EQ(caption->rasterCount(), rasters + 1);
    caption->color = Rgba(60, 60, 255);
    const std::vector<uint8_t> blue = Batched();
    EXPECT_EQ(caption->rasterCount(), rasters + 2);
    EXPECT_EQ(Compare(blue, OneAtATime()).pixels, 0);
}

// Labels outlive painters (tests and captures make their own): the next painter, wherever it
// lands in memory, uploads them into its own atlas rather than trusting the last one's place.
TEST_F(BatchedPaint, APainterMadeAfterAnotherUploadsTheLabelsTheOtherHeld) {
    for (int i = 0; i < 6; ++i) Label(canvas_, "Label" + std::to_string(i), "Label " + std::to_string(i), {240, 100.0f + i * 100.0f}, {300, 60});
    engine_.RunFrames(1);
    const std::vector<uint8_t> first = Batched();
    ASSERT_EQ(painter_->stats().labelUploads, 6);
    for (int round = 0; round < 3; ++round) {
        painter_.reset();
        painter_ = std::make_unique<CanvasPainter>();
        const std::vector<uint8_t> again = Batched();
        EXPECT_EQ(painter_->stats().labelUploads, 6) << "round " << round;
        EXPECT_EQ(Compare(first, again).pixels, 0) << "round " << round;
    }
}

LabelBitmap Filled(int width, int height, uint8_t red) {
    LabelBitmap bitmap;
    bitmap.width = width;
    bitmap.height = height;
    bitmap.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    for (size_t p = 0; p < bitmap.rgba.size(); p += 4) bitmap.rgba[p] = red;
    return bitmap;
}

// Labels in a small atlas: space given back by a freed label is reused, a full page opens
// another, a label larger than a page gets one of its own, and a new context uploads afresh.
TEST_F(BatchedPaint, TheAtlasReusesFreedSpaceOpensPagesAndFollowsANewContext) {
    LabelAtlas atlas(64);
    atlas.BeginFrame();
    std::vector<std::unique_ptr<LabelBitmap>> labels;
    LabelAtlas::Place place;
    for (int i = 0; i < 4; ++i) {
        labels.push_back(std::make_unique<LabelBitmap>(Filled(28, 28, static_cast<uint8_t>(i))));
        ASSERT_TRUE(atlas.Find(*labels.back(), &place));
        EXPECT_GT(place.texture, 0u);
    }
    EXPECT_EQ(atlas.counts().pages, 1) << "four 30 x 30 boxes fill a 64 page";
    EXPECT_EQ(atlas.counts().uploads, 4);
    LabelAtlas::Place first;
    ASSERT_TRUE(atlas.Find(*labels[0], &first));
    EXPECT_EQ(atlas.counts().uploads, 4) << "a held label is not uploaded again";
    EXPECT_NEAR(first.uv.width, 28.0f / 64.0f, 1e-6f);
    EXPECT_NEAR(first.uv.x, 1.0f / 64.0f, 1e-6f) << "a pixel of border before the label";

    labels.push_back(std::make_unique<LabelBitmap>(Filled(28, 28, 9)));
    ASSERT_TRUE(atlas.Find(*labels.back(), &place));
    EXPECT_EQ(atlas.counts().pages, 2) << "a full page opens another";
    EXPECT_NE(place.texture, first.texture);

    labels[0].reset();  // its space in the first page comes free
    EXPECT_EQ(atlas.counts().labels, 4);
    labels.push_back(std::make_unique<LabelBitmap>(Filled(28, 28, 10)));
    ASSERT_TRUE(atlas.Find(*labels.back(), &place));
    EXPECT_EQ(place.texture, first.texture);
    EXPECT_EQ(place.uv, first.uv) << "the freed space is taken again";

    LabelBitmap wide = Filled(100, 10, 11);
    ASSERT_TRUE(atlas.Find(wide, &place));
    EXPECT_EQ(atlas.counts().pages, 3) << "a label wider than a page has one of its own";
    EXPECT_NEAR(place.uv.width, 100.0f / 102.0f, 1e-6f);

    // Another window is another context: every label is uploaded again on its next use.
    const uint32_t generation = GlContext::Generation();
    window_.reset();
    std::string error;
    window_ = Window::Open({.width = kScreenW, .height = kScreenH, .title = "painter", .hidden = true}, &error);
    ASSERT_TRUE(window_) << error;
    ASSERT_NE(GlContext::Generation(), generation);
    atlas.BeginFrame();
    ASSERT_TRUE(atlas.Find(*labels[1], &place));
    EXPECT_EQ(atlas.counts().uploads, 1);
    EXPECT_EQ(atlas.counts().pages, 1);
    EXPECT_EQ(glIsTexture(place.texture), GL_TRUE);
    painter_.reset();
}

}  // namespace
}  // namespace kv
