/*
 * Checks a packer that places boxes in rows on a fixed page and takes them back. Allocate yields a
 * box or nothing, and Free needs the box it yielded, so the tests keep the boxes they hold. Two
 * tests use seeded random sizes to look for overlaps and wrong totals; the others use pages small
 * enough to work out by hand where a box must land.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <vector>

#include "platform/ui/AtlasShelves.h"

namespace kv {
namespace {

using Box = AtlasShelves::Box;

// Strict comparisons, so boxes that share an edge are apart: one spanning x 0 to 30 and another
// starting at 30 don't overlap.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Tests each box against the page edges and each pair once, as j starts after i.
void ExpectApart(const std::vector<Box>& boxes, int width, int height) {
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Box& a = boxes[i];
        EXPECT_TRUE(a.x >= 0 && a.y >= 0 && a.x + a.width <= width && a.y + a.height <= height) << "box " << i << " leaves the page";
        for (size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(Overlap(a, boxes[j])) << "boxes " << i << " and " << j << " overlap";
    }
}

TEST(AtlasShelves, FillsAPageWithBoxesThatNeverOverlapAndSaysWhenItIsFull) {
    AtlasShelves page(256, 256);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> w(4, 90), h(6, 40);
    std::vector<Box> boxes;
    int refused = 0;
    // Refusals are totalled, not counted in a row: large boxes fail first while smaller ones still
    // fill gaps, so the page is well packed after 20.
    while (refused < 20) {
        if (auto box = page.Allocate(w(random), h(random))) boxes.push_back(*box);
        else ++refused;
    }
    ExpectApart(boxes, 256, 256);
    EXPECT_EQ(page.boxes(), static_cast<int>(boxes.size()));
    long long area = 0;
    for (const Box& b : boxes) area += static_cast<long long>(b.width) * b.height;
    EXPECT_EQ(page.usedArea(), area);
    EXPECT_GT(area, 256 * 256 / 2) << "a full page should be mostly used";
    EXPECT_FALSE(page.Allocate(257, 4)) << "wider than the page";
    EXPECT_FALSE(page.Allocate(4, 257)) << "taller than the page";
    EXPECT_FALSE(page.Allocate(0, 4));
}

TEST(AtlasShelves, AFreedBoxIsTakenAgainAndNeighboursMergeIntoOneSpan) {
    AtlasShelves page(100, 20);  // room for one row only
    const auto a = page.Allocate(30, 20), b = page.Allocate(30, 20), c = page.Allocate(30, 20);
    ASSERT_TRUE(a && b && c);
    EXPECT_FALSE(page.Allocate(30, 20)) << "only 10 pixels are left";
    // Freed right one first, so the merge has to work when the later box lies to the left. Spans 0
    // to 30 and 30 to 60 become one of 60, while c stays at 60 to 90.
    page.Free(*b);
    page.Free(*a);
    // The two freed neighbours hold one box as wide as both.
    const auto wide = page.Allocate(60, 20);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->x, 0);
    ExpectApart({*wide, *c}, 100, 20);
    page.Free(*c);
    page.Free(*wide);
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(page.usedArea(), 0);
    const auto whole = page.Allocate(100, 20);
    ASSERT_TRUE(whole) << "an emptied page holds a box of its full size";
}

TEST(AtlasShelves, EmptyRowsAtTheBottomCloseSoATallerBoxFits) {
    AtlasShelves page(64, 64);
    // As wide as the page, so the next box has to open a second row: 10 + 30 puts the top at 40.
    const auto low = page.Allocate(64, 10);
    const auto mid = page.Allocate(20, 30);
    ASSERT_TRUE(low && mid);
    EXPECT_EQ(page.top(), 40);
    EXPECT_FALSE(page.Allocate(20, 50)) << "only 24 rows are left under the second one";
    page.Free(*mid);
    // The emptied last row closes, which leaves 64 - 10 = 54 rows, enough for the box of 50
    // refused above.
    EXPECT_EQ(page.top(), 10);
    const auto tall = page.Allocate(20, 50);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->y, 10);
}

TEST(AtlasShelves, AShortBoxOpensItsOwnRowAndTakesATallOneOnlyWhenThePageIsOtherwiseFull) {
    AtlasShelves page(64, 48);
    // Rows of 40 and 8 use up the page's height of 48, which forces the third box into a row
    // taller than it needs.
    const auto tall = page.Allocate(20, 40);
    ASSERT_TRUE(tall);
    const auto shortBox = page.Allocate(20, 8);
    ASSERT_TRUE(shortBox);
    EXPECT_EQ(shortBox->y, 40) << "a new row of its height rather than most of the tall one wasted";
    // No room below now for a row of 10: the tall row's remaining span takes it.
    const auto last = page.Allocate(20, 10);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->y, 0);
    ExpectApart({*tall, *shortBox, *last}, 64, 48);
    // Empties the page at once, with three boxes still held and none freed.
    page.Clear();
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(page.top(), 0);
}

TEST(AtlasShelves, ChurnOfBoxesFreedAndTakenKeepsThemApart) {
    AtlasShelves page(512, 512);
    std::mt19937 random(11);
    std::uniform_int_distribution<int> w(8, 200), h(12, 48);
    std::vector<Box> held;
    for (int round = 0; round < 2000; ++round) {
        // Frees about one round in three, and in any round with more than 60 held, so the page
        // keeps changing between fuller and emptier.
        if (!held.empty() && (random() % 3 == 0 || held.size() > 60)) {
            const size_t i = random() % held.size();
            page.Free(held[i]);
            // Dropped from the list as soon as it is freed, so no box is given back twice. A round
            // whose Allocate is refused changes nothing.
            held.erase(held.begin() + static_cast<long>(i));
        } else if (auto box = page.Allocate(w(random), h(random))) {
            held.push_back(*box);
        }
    }
    ExpectApart(held, 512, 512);
    EXPECT_EQ(page.boxes(), static_cast<int>(held.size()));
    for (const Box& b : held) page.Free(b);
    EXPECT_TRUE(page.empty());
    EXPECT_EQ(page.top(), 0) << "every row closed once its boxes are gone";
}

}  // namespace
}  // namespace kv
