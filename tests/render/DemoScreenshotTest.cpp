/*
 * Runs the demo program as a separate process, has it save a screenshot, and judges the picture by
 * how much of chosen regions falls into rough colour classes. SetUp produces and loads the image,
 * the test measures it through Picture, and TearDown deletes the file. Shares are used instead of
 * exact pixels, so small drawing differences do not fail the test.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Owns its surface and frees it on destruction, so it must not be copied: both copies would free
// the same surface.
struct Picture {
    SDL_Surface* surface = nullptr;
    ~Picture() {
        if (surface) SDL_FreeSurface(surface);
    }
    // Needs four bytes per pixel in R, G, B, A order, which SetUp's conversion provides. Rows are
    // stepped by pitch because they may be padded; coordinates are not checked.
    void Rgb(int x, int y, int* r, int* g, int* b) const {
        const uint8_t* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        *r = p[0];
        *g = p[1];
        *b = p[2];
    }
    // Fraction of pixels in the rectangle that satisfy `test`.
    template <class Test>
    double Share(int x0, int y0, int x1, int y1, Test test) const {
        // The right and bottom edges are excluded, and an empty rectangle gives 0 instead of
        // dividing by zero.
        int hits = 0, all = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x, ++all) {
                int r, g, b;
                Rgb(x, y, &r, &g, &b);
                hits += test(r, g, b) ? 1 : 0;
            }
        return all ? static_cast<double>(hits) / all : 0.0;
    }
};

bool Sky(int r, int g, int b) { return b > 170 && b > r + 20 && g > 110; }
bool Gold(int r, int g, int b) { return r > 190 && g > 130 && b < 110 && r > b + 100; }
// Gold never counts as track, since it needs red more than 100 above blue; a near-grey such as
// (200, 205, 210) does, as its blue is too close to its red for Sky.
bool Track(int r, int g, int b) { return !Sky(r, g, b) && std::abs(r - b) < 90; }

class DemoScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from overwriting each other's
        // picture.
        path_ = ::testing::TempDir() + "karvolin_demo_" + std::to_string(::getpid()) + ".png";
        const std::string cmd = std::string(KARVOLIN_DEMO_EXE) + " --screenshot " + path_ + " --at 2.5";
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        pic_.surface = IMG_Load(path_.c_str());
        ASSERT_NE(pic_.surface, nullptr) << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(pic_.surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(pic_.surface);
        pic_.surface = rgba;
    }
    void TearDown() override { std::remove(path_.c_str()); }
    std::string path_;
    Picture pic_;
};

TEST_F(DemoScreenshotTest, ShowsSkyTrackAndCoinsWhereExpected) {
    ASSERT_EQ(pic_.surface->w, 480);
    ASSERT_EQ(pic_.surface->h, 800);
    // Not blank: many distinct colours.
    int first[3];
    pic_.Rgb(0, 0, &first[0], &first[1], &first[2]);
    const double same = pic_.Share(0, 0, 480, 800, [&](int r, int g, int b) {
        return std::abs(r - first[0]) < 8 && std::abs(g - first[1]) < 8 && std::abs(b - first[2]) < 8;
    });
    EXPECT_LT(same, 0.5);
    EXPECT_GT(pic_.Share(120, 0, 360, 80, Sky), 0.9) << "sky at the top";
    EXPECT_LT(pic_.Share(120, 650, 360, 800, Sky), 0.02) << "no sky at the bottom";
    EXPECT_GT(pic_.Share(60, 600, 420, 800, Track), 0.8) << "track in the middle-bottom";
    // The region has 480 * 450 = 216000 pixels, so more than 432 must be gold.
    EXPECT_GT(pic_.Share(0, 250, 480, 700, Gold), 0.002) << "coins on the track";
}

}  // namespace
