/*
 * Paints real game canvases in a hidden window twice, first through the batching painter and then
 * one quad at a time, and requires the two pictures to match to the pixel. The batched paint has
 * to come first, because the reference replays the frame that painter kept. Limits on draw calls
 * catch batching that stops merging, which a picture comparison alone would miss. Further tests
 * repaint a page to count heap allocations and label or buffer uploads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Device.h"
#include "platform/render/Window.h"
#include "platform/ui/CanvasPainter.h"
#include "state/Modules.h"
#include "state/StartupLoad.h"
#include "tests/frames/AllocationCounter.h"
#include "tests/support/InProcessGame.h"
#include "tests/ui/OneQuadPainter.h"

namespace kv::test {
namespace {

constexpr int kScreenW = 480, kScreenH = 800;

// Counts pixels whose red, green and blue add up to more than 60, ignoring alpha: (20, 20, 20) is
// still dark, (20, 20, 21) is lit.
int Lit(const std::vector<uint8_t>& rgba) {
    int lit = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) lit += rgba[i] + rgba[i + 1] + rgba[i + 2] > 60 ? 1 : 0;
    return lit;
}

// The game's own canvases (the 3D world is not drawn: no renderer) painted by the batched painter
// and a quad at a time, in a window of the reference size.
class BatchedPaintScenes : public InProcessGame {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (scripts/test runs under xvfb-run)";
        std::string error;
        window_ = Window::Open({.width = kScreenW, .height = kScreenH, .title = "painter", .hidden = true}, &error);
        ASSERT_TRUE(window_) << error;
        painter_ = std::make_unique<CanvasPainter>();
        ASSERT_TRUE(painter_->ok()) << painter_->error();
    }
    void TearDown() override {
        InProcessGame::TearDown();
        // The painter goes before the window whose GL context it draws in.
        painter_.reset();
        window_.reset();
        // The language is process-wide and the menu test ends on "ja", so it is put back for
        // whatever test runs next.
        Device::SetSystemLanguage("en");
    }

    void ExpectSamePicture(const std::string& what, int mostDraws) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        painter_->Paint(kScreenW, kScreenH);
        const std::vector<uint8_t> batched = window_->ReadPixels();
        window_->SaveScreenshot("batched-" + what + ".png");
        const CanvasPainter::Stats stats = painter_->stats();
        OneQuadPainter reference;
        ASSERT_TRUE(reference.ok());
        // Without this clear the batched picture would stay underneath and hide any quad the
        // reference failed to draw.
        glClear(GL_COLOR_BUFFER_BIT);
        reference.Paint(painter_->lastFrame(), kScreenW, kScreenH, 1.0f);
        const std::vector<uint8_t> plain = window_->ReadPixels();
        // Two blank pictures would also be equal, so at least a twentieth of the screen, 480 * 800
        // / 20 = 19200 pixels, must be exceeded by lit ones.
        EXPECT_GT(Lit(batched), kScreenW * kScreenH / 20) << what << ": the canvases drew next to nothing";
        EXPECT_EQ(DifferingPixels(batched, plain), 0) << what;
        EXPECT_GT(stats.quads, 20) << what;
        EXPECT_LE(stats.draws, mostDraws) << what << ": " << stats.quads << " quads";
        // One reference draw per batched quad shows that both painters handled the same set.
        EXPECT_EQ(reference.draws(), stats.quads) << what;
        std::printf("%s: %d quads in %d draws, %d vertex and index uploads, %d atlas pages\n", what.c_str(), stats.quads, stats.draws,
                    stats.bufferUploads, stats.atlasPages);
    }

    std::unique_ptr<Window> window_;
    std::unique_ptr<CanvasPainter> painter_;
};

TEST_F(BatchedPaintScenes, TheMainMenuInLatinArabicAndJapaneseLooksAsWhenDrawnAQuadAtATime) {
    for (const char* language : {"en", "ar", "ja"}) {
        SCOPED_TRACE(language);
        Device::SetSystemLanguage(language);
        ASSERT_NO_FATAL_FAILURE(OpenMainMenu(std::string("painter-menu-") + language, false, 1.0f));
        ExpectSamePicture(std::string("menu-") + language, 12);
        // Objects, scenes and files of this language go before the next pass opens its own menu.
        engine_.DestroyAll();
        SceneManager::Clear();
        std::filesystem::remove_all(dir_);
    }
}

TEST_F(BatchedPaintScenes, TheMainPageAndTheShopLookAsWhenDrawnAQuadAtATime) {
    ASSERT_NO_FATAL_FAILURE(EnterMainGame("painter-shop", true));
    ExpectSamePicture("main-page", 12);
    Button* shop = Button::FindClickable("ButtonShop");
    ASSERT_TRUE(shop);
    ASSERT_TRUE(shop->Click());
    RunSeconds(2.0f);
    ExpectSamePicture("shop", 16);
}

// Once its labels are made and its buffers have grown, painting a standing page allocates nothing
// (what the driver allocates with malloc is not counted here; the bench counts that too).
TEST_F(BatchedPaintScenes, PaintingAStandingPageAllocatesNothingOnceWarm) {
    ASSERT_NO_FATAL_FAILURE(EnterMainGame("painter-steady", true));
    RunSeconds(1.0f);
    for (int i = 0; i < 3; ++i) painter_->Paint(kScreenW, kScreenH);
    // A nearly empty page would pass the allocation check without proving anything.
    ASSERT_GT(painter_->stats().quads, 50);
    AllocationCounter::Start();
    for (int i = 0; i < 30; ++i) painter_->Paint(kScreenW, kScreenH);
    // Counting stops before the expectations, so what they allocate is not included.
    const uint64_t allocations = AllocationCounter::Stop();
    EXPECT_EQ(allocations, 0u) << AllocationCounter::FirstStacks();
    EXPECT_EQ(painter_->stats().labelUploads, 0);
}

TEST_F(BatchedPaintScenes, ARunsHudLooksAsWhenDrawnAQuadAtATime) {
    ASSERT_NO_FATAL_FAILURE(EnterMainGame("painter-hud", true));
    ASSERT_NO_FATAL_FAILURE(StartRun());
    RunSeconds(3.0f);
    ExpectSamePicture("hud", 8);
    // The score changes every frame, so its label is made and uploaded again; the rest stays put.
    RunSeconds(0.5f);
    // The HUD's labels were uploaded by the paint above, so this one counts just what half a
    // second of play changed.
    painter_->Paint(kScreenW, kScreenH);
    EXPECT_LE(painter_->stats().labelUploads, 4);
    EXPECT_EQ(painter_->stats().bufferUploads, 1);
}

}  // namespace
}  // namespace kv::test
