/*
 * Leaves OpenAL without a device and checks that a windowed engine then behaves like a headless
 * one: the sound is silent, yet it is recorded and still ends on time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "AudioTestKit.h"
#include "platform/core/Debug.h"

namespace kv {
namespace {

// A backend list naming no real backend leaves OpenAL without any device to open.
const bool kNoDriver = setenv("ALSOFT_DRIVERS", "no-such-backend", 1) == 0;

TEST(NoDeviceTest, WindowedGameWithoutDeviceKeepsTimeSilentlyAndRecords) {
    ASSERT_TRUE(kNoDriver);
    Debug::SetEcho(false);
    Debug::ClearLines();
    EngineConfig config;
    config.headless = false;
    Engine engine{config};
    AudioSystem audio{engine, 4};
    ASSERT_TRUE(audio.silent());
    const auto& lines = Debug::Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "No sound device: sounds are silent"), lines.end());

    AudioSource* source = test::MakeSource(test::MakeClip("Coin", 0.2f));
    source->pitch = 0.79f;
    source->Play();
    ASSERT_EQ(audio.played().size(), 1u);
    EXPECT_EQ(audio.played()[0].clip, "Coin");
    EXPECT_FLOAT_EQ(audio.played()[0].pitch, 0.79f);
    // At pitch 0.79 the 0.2 s clip lasts about 0.253 s, so it is over after 0.3 s.
    engine.RunFrames(3, 0.1f);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace kv
