/*
 * Tests the track loader from two sides. First the authored track is loaded and its scenes are
 * walked to collect, in sets and flags, which pickups, obstacle combinations and barrier features
 * are really placed. Then a fixture copies the track to a temporary folder, changes one piece of
 * text for each case and expects the load to fail with a message that names the place.
 */
#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "content/track/TrackLoader.h"
#include "platform/core/ContentPath.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

TEST(TrackData, AuthoredTrackLoadsWithEveryKind) {
    std::string error;
    const auto data = TrackLoader::Load(ContentPath("track"), &error);
    ASSERT_TRUE(data) << error;
    // Counts scenes that are not bonus scenes and have at least twelve codes. Shorter ones do not
    // count here, but their objects still add to the coverage below.
    int normal = 0;
    bool bonus = false;
    std::set<int> items;
    std::set<std::pair<int, int>> combinations;
    bool walls[2] = {false, false};
    bool skis = false, moving = false, sinking = false;
    for (const TrackScene& scene : data->scenes) {
        if (scene.bonus) bonus = true;
        else if (scene.codes.size() >= 12) ++normal;
        // The innermost loop follows the chain of other pointers, so an object that hangs behind
        // another one is counted as well.
        for (const TrackSegment& segment : scene.segments)
            for (const TrackObject& object : segment.objects)
                for (const TrackObject* o = &object; o; o = o->other.get()) {
                    if (o->kind == TrackObject::Kind::item) items.insert(static_cast<int>(data->items.at(o->name).type));
                    // Coins are an object kind of their own, so their pickup type is added here by
                    // hand instead of being looked up by name.
                    if (o->kind == TrackObject::Kind::coins) items.insert(static_cast<int>(TypeItems::coin));
                    if (o->kind != TrackObject::Kind::barrier) continue;
                    const BarrierKind& kind = data->barriers.at(o->name);
                    moving |= kind.speedMove < 0.0f;
                    sinking |= kind.sinks;
                    for (const TrackCollider& c : kind.colliders) {
                        // The set keeps each pair once, so its size is the number of different
                        // combinations, however often a barrier is placed.
                        combinations.insert({static_cast<int>(c.typeBarrier), static_cast<int>(c.typeFalling)});
                        walls[0] |= c.isWallLeft;
                        walls[1] |= c.isWallRight;
                        skis |= c.supportSkis;
                    }
                }
    }
    EXPECT_GE(normal, 3);
    EXPECT_TRUE(bonus);
    EXPECT_EQ(items.size(), 20u) << "every pickup kind is placed somewhere";
    EXPECT_EQ(combinations.size(), 16u) << "every obstacle class with every way of falling";
    EXPECT_TRUE(walls[0] && walls[1] && skis && moving && sinking);
}

// A copy of the authored track with one file's text changed.
class BrokenTrack : public ::testing::Test {
protected:
    // The folder is removed before copying because an earlier run, or an earlier case that called
    // SetUp itself, may have left changed files there.
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("track-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::copy(ContentPath("track"), dir_, fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Changes the first match and leaves later ones alone, so the error must name the entry where
    // that match stands. If the text is missing, the assertion marks the test as failed and leaves
    // this function, but the caller goes on.
    void Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::ifstream in(dir_ / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the loader opens the file.
        std::ofstream(dir_ / file) << text;
    }
    fs::path dir_;
};

TEST_F(BrokenTrack, ErrorsNameTheFileAndEntry) {
    struct Case { std::string file, from, to, message; };
    // Some patterns include the line break and closing bracket to pick the last entry of a list:
    // T11 as the last of twelve codes is reported as codes[11]. Messages are searched for as parts
    // of the error, so some leave out the path.
    const std::vector<Case> cases = {
        {"scenes/city.json", "\"barrier\": \"signalBox\"", "\"barrier\": \"spaceship\"",
         "track/scenes/city.json: segments[5] \"C04\" objects[2]: unknown barrier kind \"spaceship\""},
        {"scenes/tunnel.json", "\"T11\"\n ]", "\"T99\"\n ]", "track/scenes/tunnel.json: codes[11]: unknown segment code \"T99\""},
        {"scenes/city.json", "\"percentRan\": 40", "\"percentRan\": 140", "segments[2] \"C02\": \"percentRan\" must be a whole percentage"},
        {"scenes/station.json", "\"lane\": -1,", "\"lane\": 2,", "track/scenes/station.json: segments[0] \"S00\" objects[1]: \"lane\" must be -1, 0 or 1"},
        {"kinds.json", "\"typeFalling\": \"policeCatch\"", "\"typeFalling\": \"sideways\"", "track/kinds.json: barriers \"signalBox\" colliders[0]: unknown typeFalling \"sideways\""},
        {"kinds.json", "\"color\": \"#3d6fb6\"", "\"color\": \"blue\"", "track/kinds.json: barriers \"trainStatic\" color: colour must read #rrggbb"},
        {"scenes/bonus.json", "\"item\": \"nextGate\"", "\"item\": \"nextLevel\"", "track/scenes/bonus.json: segments[6] \"B06\" objects[1]: unknown pickup kind"},
        {"scenes/city.json", "\"C02B\"\n   ]", "\"C77\"\n   ]", "segment \"C02\": unknown alternative \"C77\""},
        {"track.json", "\"scenes/bonus.json\"", "\"scenes/missing.json\"", "track/scenes/missing.json: cannot be opened"},
    };
    for (const Case& c : cases) {
        // Each case starts again from a fresh copy; otherwise the first broken file would still be
        // there and could hide the later errors.
        SetUp();
        Replace(c.file, c.from, c.to);
        std::string error;
        EXPECT_FALSE(TrackLoader::Load(dir_.string(), &error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace kv
