/*
 * Runs the audio system on OpenAL itself, with a backend that needs no sound card, and checks that
 * the voices report the same state as in silent output. The backend is picked while the program's
 * globals are set up, ahead of any fixture that opens the device.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "AudioTestKit.h"
#include "platform/core/Debug.h"

namespace kv {
namespace {

using test::MakeClip;
using test::MakeSource;
using test::VoiceOf;

// OpenAL Soft's null backend mixes without a sound card; it is chosen before the library starts.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

EngineConfig Windowed() {
    EngineConfig config;
    config.headless = false;
    return config;
}

class OpenAlOutputTest : public ::testing::Test {
protected:
    // The members are built before SetUp runs, so whether the device opened is already known here.
    // Skipping at this point also keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(kNullDriver);
        if (audio.silent()) GTEST_SKIP() << "OpenAL could not open even its null device";
    }
    Engine engine{Windowed()};
    AudioSystem audio{engine, 6};
};

TEST_F(OpenAlOutputTest, PitchAndVolumeReachTheDeviceSource) {
    AudioSource* source = MakeSource(MakeClip("Tone", 2.0f, 2));
    source->volume = 0.4f;
    source->pitch = 1.5f;
    source->Play();
    const int v = VoiceOf(audio, "Tone");
    ASSERT_GE(v, 0);
    EXPECT_FLOAT_EQ(audio.voice(v).gain, 0.4f);
    EXPECT_FLOAT_EQ(audio.voice(v).pitch, 1.5f);

    source->pitch = 0.75f;
    source->mute = true;
    // Both fields changed after Play, so a frame is needed to pass them on. Mute gives gain 0
    // although volume is still 0.4.
    engine.Frame(0.01f);
    EXPECT_FLOAT_EQ(audio.voice(v).gain, 0.0f);
    EXPECT_FLOAT_EQ(audio.voice(v).pitch, 0.75f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(audio.played().empty());  // only silent outputs record
}

TEST_F(OpenAlOutputTest, PauseStopAndOneShotsDriveTheDeviceVoices) {
    AudioSource* source = MakeSource(MakeClip("Long", 5.0f));
    source->loop = true;
    source->Play();
    // The one-shot does not loop, so its five seconds are what keep it alive to the end of the
    // test.
    source->PlayOneShot(MakeClip("Shot", 5.0f));
    EXPECT_EQ(audio.busyVoiceCount(), 2);
    source->Pause();
    engine.Frame(0.01f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.busyVoiceCount(), 2);  // paused sounds keep their voices
    source->UnPause();
    engine.Frame(0.01f);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    engine.Frame(0.01f);
    EXPECT_EQ(audio.busyVoiceCount(), 0);
}

TEST_F(OpenAlOutputTest, ClipsFreedByTheGameCanStillBeReplacedOnEveryVoice) {
    AudioSource* source = MakeSource(nullptr);
    // Twenty clips are far more than the six voices, but one player restarting on its own voice
    // never needs a second.
    for (int i = 0; i < 20; ++i) {
        source->clip = MakeClip("Clip" + std::to_string(i), 3.0f);  // the previous clip dies here
        source->Play();
        ASSERT_TRUE(source->isPlaying()) << i;
        ASSERT_EQ(audio.voice(VoiceOf(audio, "Clip" + std::to_string(i))).owner, source->id());
    }
    EXPECT_EQ(audio.busyVoiceCount(), 1);
}

}  // namespace
}  // namespace kv
