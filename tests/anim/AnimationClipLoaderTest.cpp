/*
 * Feeds JSON text to the clip parser and checks the clips it builds; failure shows as an empty
 * list together with a filled error string.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClipLoader.h"

namespace kv {
namespace {

TEST(AnimationClipLoader, ReadsClipsWithTracksKeysAndModes) {
    // Each key is a time followed by three values, with rotations as Euler angles in degrees. The
    // position keys are deliberately out of order. "run" gives no length, so it gets 0.5 from its
    // last key, while "idle" states 3 although its only key is at 0.
    const char* text = R"({"clips": [
        {"name": "run", "wrapMode": "loop", "tracks": [
            {"path": "Body/ArmL", "interpolation": "smooth",
             "position": [[0.5, 0, 2, 0], [0, 0, 1, 0]],
             "rotation": [[0, 0, 0, 0], [0.5, 0, 90, 0]]}]},
        {"name": "idle", "length": 3, "tracks": [{"scale": [[0, 1, 1, 1]]}]}]})";
    std::string error;
    const auto clips = AnimationClipLoader::Parse(text, &error);
    ASSERT_EQ(clips.size(), 2u) << error;
    const AnimationClip& run = *clips[0];
    EXPECT_EQ(run.name(), "run");
    EXPECT_EQ(run.wrapMode(), WrapMode::Loop);
    EXPECT_FLOAT_EQ(run.length(), 0.5f);
    ASSERT_EQ(run.tracks().size(), 1u);
    const AnimationTrack& arm = run.tracks()[0];
    EXPECT_EQ(arm.path, "Body/ArmL");
    EXPECT_EQ(arm.interpolation, KeyInterpolation::Smooth);
    ASSERT_EQ(arm.position.size(), 2u);
    EXPECT_FLOAT_EQ(arm.position[0].time, 0.0f);  // keys are sorted by time
    EXPECT_NEAR(QuaternionToEuler(arm.rotation[1].value).y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(clips[1]->length(), 3.0f);
    EXPECT_EQ(clips[1]->tracks()[0].path, "");
}

TEST(AnimationClipLoader, RejectsMalformedTextWithAReason) {
    // In turn: cut-off JSON, an object with neither clips nor a name, an unknown wrap mode, and a
    // position key with two numbers instead of four.
    const char* bad[] = {"{", R"({"tracks": []})", R"({"name": "a", "wrapMode": "sometimes"})",
                         R"({"name": "a", "tracks": [{"position": [[0, 1]]}]})"};
    for (const char* text : bad) {
        // A fresh string per case, so an earlier message cannot satisfy the check.
        std::string error;
        EXPECT_TRUE(AnimationClipLoader::Parse(text, &error).empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    EXPECT_TRUE(AnimationClipLoader::LoadFile("/nonexistent/clips.json", &error).empty());
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace kv
