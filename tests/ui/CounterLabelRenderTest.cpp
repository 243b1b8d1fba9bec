// A counter label changing every frame, through the batched painter: its pixels go up again into
// the atlas space it already holds while its size stays, and the screen always shows the current
// value (the label drawn a quad at a time from its own texture is the reference).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Window.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasPainter.h"
#include "platform/ui/LabelAtlas.h"
#include "platform/ui/LabelBitmap.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/ui/OneQuadPainter.h"

namespace kv {
namespace {

constexpr int kScreenW = 480, kScreenH = 800;

class CounterPaint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
        std::string error;
        window_ = Window::Open({.width = kScreenW, .height = kScreenH, .title = "counter", .hidden = true}, &error);
        ASSERT_TRUE(window_) << error;
        Device::SetScreenSize(kScreenW, kScreenH);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        for (int i = 0; i < 2; ++i) {
            GameObject* go = GameObject::Create("Label" + std::to_string(i), canvas->transform());
            go->AddComponent<RectTransform>()->Place({0.0f, 0.0f}, {240.0f, 300.0f + 200.0f * i}, {360.0f, 80.0f});
            labels_[i] = go->AddComponent<Text>();
            labels_[i]->fontSize = 40;
        }
        labels_[1]->text = "COINS";  // a neighbour in the atlas that must stay intact
        painter_ = std::make_unique<CanvasPainter>();
        ASSERT_TRUE(painter_->ok()) << painter_->error();
    }
    void TearDown() override {
        painter_.reset();
        engine_.DestroyAll();
    }
    std::vector<uint8_t> Batched() {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter_->Paint(kScreenW, kScreenH);
        return window_->ReadPixels();
    }
    std::vector<uint8_t> OneAtATime() {
        test::OneQuadPainter reference;
        EXPECT_TRUE(reference.ok());
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        reference.Paint(painter_->lastFrame(), kScreenW, kScreenH, Canvas::ScaleFactor(kScreenW, kScreenH));
        return window_->ReadPixels();
    }

    Engine engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<CanvasPainter> painter_;
    Text* labels_[2] = {nullptr, nullptr};
};

TEST_F(CounterPaint, ACounterKeepsItsAtlasSpaceWhileItsSizeStaysAndAlwaysShowsItsValue) {
    Text* counter = labels_[0];
    counter->text = "0001000";
    engine_.RunFrames(1);
    Batched();
    const int held = painter_->atlas().counts().labels;
    ASSERT_EQ(held, 2);
    const void* space = counter->Bitmap()->gpu.get();
    ASSERT_NE(space, nullptr);
    for (int frame = 1; frame <= 40; ++frame) {
        counter->text = std::to_string(1000000 + frame * 37);  // seven digits: the same width
        engine_.RunFrames(1);
        const std::vector<uint8_t> batched = Batched();
        const std::string what = "frame " + std::to_string(frame) + " \"" + counter->text + "\"";
        EXPECT_EQ(painter_->stats().labelUploads, 1) << what;
        EXPECT_EQ(painter_->atlas().counts().labels, held) << what;
        EXPECT_EQ(counter->Bitmap()->gpu.get(), space) << what << ": the space was given up and packed again";
        if (frame % 8 == 0) {
            EXPECT_EQ(test::DifferingPixels(batched, OneAtATime()), 0) << what;
        }
    }
    EXPECT_GT(counter->glyphPathCount(), 40);
    // A value one digit longer needs a wider box: the old space is given back, not kept beside it.
    const long long usedBefore = painter_->atlas().counts().usedArea;
    counter->text = "10001480";
    engine_.RunFrames(1);
    const std::vector<uint8_t> wider = Batched();
    EXPECT_EQ(painter_->stats().labelUploads, 1);
    EXPECT_EQ(painter_->atlas().counts().labels, held);
    EXPECT_GT(painter_->atlas().counts().usedArea, usedBefore);
    EXPECT_EQ(test::DifferingPixels(wider, OneAtATime()), 0);
    // A steady frame uploads nothing.
    engine_.RunFrames(1);
    Batched();
    EXPECT_EQ(painter_->stats().labelUploads, 0);
}

}  // namespace
}  // namespace kv
