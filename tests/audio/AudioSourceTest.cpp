/*
 * Steps a headless engine by hand and compares the player component with the voices the audio
 * system holds for it. Play and PlayOneShot claim voices and add to the record of played sounds;
 * each frame then moves the sounds on by its length times their pitch and carries changed fields
 * to the voice. Since time passes only through the frames a test runs, positions can be checked to
 * a fraction of a millisecond without waiting. The audio system has to exist before a player
 * starts, or the player stays silent.
 */
#include <gtest/gtest.h>

#include "AudioTestKit.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace kv {
namespace {

using test::MakeClip;
using test::MakeSource;
using test::VoiceOf;

// The engine is declared first because the audio system is built on it, and members are destroyed
// in reverse order. Eight voices are more than any of these tests uses, so no sound here is lost
// to a full pool.
class AudioSourceTest : public ::testing::Test {
protected:
    Engine engine{test::Headless()};
    AudioSystem audio{engine, 8};
    std::shared_ptr<AudioClip> halfSecond = MakeClip("Half", 0.5f);
};

TEST_F(AudioSourceTest, HeadlessPlayIsRecordedWithClipPitchVolumeLoopAndTime) {
    engine.RunFrames(3, 0.1f);
    AudioSource* source = MakeSource(halfSecond);
    source->pitch = 0.83f;
    source->volume = 0.5f;
    source->loop = true;
    source->group = AudioGroup::Music;
    source->Play();
    // Started while the player is set to loop, so the checks below show that looping stays with
    // the main sound.
    source->PlayOneShot(MakeClip("Shot", 0.1f), 0.5f);

    ASSERT_TRUE(audio.silent());
    ASSERT_EQ(audio.played().size(), 2u);
    const PlayedSound& main = audio.played()[0];
    EXPECT_EQ(main.clip, "Half");
    EXPECT_FLOAT_EQ(main.pitch, 0.83f);
    EXPECT_FLOAT_EQ(main.volume, 0.5f);
    EXPECT_TRUE(main.loop);
    EXPECT_FALSE(main.oneShot);
    EXPECT_EQ(main.group, AudioGroup::Music);
    // Three frames of 0.1 s ran before Play, and the record holds the engine time of the start.
    EXPECT_NEAR(main.time, 0.3, 1e-6);
    const PlayedSound& shot = audio.played()[1];
    EXPECT_EQ(shot.clip, "Shot");
    EXPECT_FLOAT_EQ(shot.volume, 0.25f);  // the player's volume times the one-shot scale
    EXPECT_FALSE(shot.loop);
    EXPECT_TRUE(shot.oneShot);

    // Clearing comes last because main and shot refer to entries of this list.
    audio.ClearPlayed();
    EXPECT_TRUE(audio.played().empty());
}

TEST_F(AudioSourceTest, PitchAndVolumeReachTheVoiceAndFollowFieldChanges) {
    AudioSource* source = MakeSource(halfSecond);
    source->volume = 0.6f;
    source->pitch = 1.25f;
    source->Play();
    const int v = VoiceOf(audio, "Half");
    // VoiceOf gives -1 when nothing plays the clip, which must not be used as an index below.
    ASSERT_GE(v, 0);
    EXPECT_FLOAT_EQ(audio.voice(v).gain, 0.6f);
    EXPECT_FLOAT_EQ(audio.voice(v).pitch, 1.25f);
    EXPECT_EQ(audio.voice(v).owner, source->id());

    source->volume = 0.3f;
    source->pitch = 0.75f;
    // Plain field writes reach the voice with the next frame, so one has to run before the voice
    // is read again.
    engine.Frame(0.01f);
    EXPECT_FLOAT_EQ(audio.voice(v).gain, 0.3f);
    EXPECT_FLOAT_EQ(audio.voice(v).pitch, 0.75f);

    source->mute = true;
    engine.Frame(0.01f);
    EXPECT_FLOAT_EQ(audio.voice(v).gain, 0.0f);
    EXPECT_TRUE(source->isPlaying());  // muted sounds go on silently
}

TEST_F(AudioSourceTest, GroupVolumesScaleOnlyTheirOwnGroupAtOnce) {
    AudioSource* music = MakeSource(halfSecond, "Music");
    music->group = AudioGroup::Music;
    music->loop = true;
    music->volume = 0.8f;
    AudioSource* effect = MakeSource(MakeClip("Effect", 0.5f), "Effect");
    music->Play();
    effect->Play();

    // No frame runs in this test: unlike the player's fields, group volumes act on sounding voices
    // at once. The music goes from 0.8 x 0 = 0 back to 0.8 x 1 = 0.8 without having stopped, while
    // the effect, left in its default group at full volume, follows only the Effects setting.
    audio.SetGroupVolume(AudioGroup::Music, 0.0f);
    EXPECT_FLOAT_EQ(audio.voice(VoiceOf(audio, "Half")).gain, 0.0f);
    EXPECT_FLOAT_EQ(audio.voice(VoiceOf(audio, "Effect")).gain, 1.0f);
    audio.SetGroupVolume(AudioGroup::Effects, 0.5f);
    audio.SetGroupVolume(AudioGroup::Music, 1.0f);
    EXPECT_FLOAT_EQ(audio.voice(VoiceOf(audio, "Half")).gain, 0.8f);
    EXPECT_FLOAT_EQ(audio.voice(VoiceOf(audio, "Effect")).gain, 0.5f);
    EXPECT_TRUE(music->isPlaying());

    // Volumes are held to 0..1, so 3 becomes 1 and -1 becomes 0.
    audio.SetGroupVolume(AudioGroup::Effects, 3.0f);
    EXPECT_FLOAT_EQ(audio.groupVolume(AudioGroup::Effects), 1.0f);
    audio.SetListenerVolume(-1.0f);
    EXPECT_FLOAT_EQ(audio.listenerVolume(), 0.0f);
}

TEST_F(AudioSourceTest, SoundEndsAfterItsLengthDividedByPitch) {
    AudioSource* source = MakeSource(halfSecond);
    source->pitch = 2.0f;
    source->Play();
    engine.RunFrames(4, 0.05f);  // 0.2 s at double speed: 0.4 s of the clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.4f, 1e-4);
    // The half second lasts 0.25 s at double speed, and 0.3 s have now passed. The end frees the
    // voice and puts the position back to 0.
    engine.RunFrames(2, 0.05f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio.busyVoiceCount(), 0);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopingSoundWrapsAndTurningLoopOffLetsItEnd) {
    AudioSource* source = MakeSource(halfSecond);
    source->loop = true;
    source->Play();
    engine.RunFrames(13, 0.1f);  // 1.3 s: two and a half laps
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 1e-4);

    source->loop = false;
    // From 0.3 s this frame reaches 0.4 s, still inside the clip; the next would reach 0.55 s and
    // ends it, now that it no longer wraps.
    engine.Frame(0.1f);
    EXPECT_TRUE(source->isPlaying());
    engine.Frame(0.15f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsOnTheSameVoice) {
    AudioSource* source = MakeSource(halfSecond);
    source->Play();
    engine.RunFrames(3, 0.1f);
    const int v = VoiceOf(audio, "Half");
    // A restart takes over the voice the player already holds instead of claiming a second one,
    // but it counts as a new entry in the record.
    source->Play();
    EXPECT_EQ(VoiceOf(audio, "Half"), v);
    EXPECT_EQ(audio.busyVoiceCount(), 1);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
    EXPECT_EQ(audio.played().size(), 2u);
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceUnPauseGoesOnAndPlayRestarts) {
    AudioSource* source = MakeSource(halfSecond);
    source->Play();
    // With a one-shot sounding too, the two busy voices below show that Pause holds both kinds of
    // sound.
    source->PlayOneShot(halfSecond);
    engine.RunFrames(2, 0.1f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    engine.RunFrames(10, 0.1f);  // longer than the clip: a paused sound never ends
    EXPECT_NEAR(source->time(), 0.2f, 1e-4);
    EXPECT_EQ(audio.busyVoiceCount(), 2);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    engine.Frame(0.1f);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4);

    source->Pause();
    // Play on a paused player starts from 0 and clears the pause; only UnPause goes on from the
    // held place.
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, StopEndsMainSoundAndOneShotsAndFreesTheirVoices) {
    AudioSource* source = MakeSource(halfSecond);
    // Plays the very same clip, so Stop has to pick its voices by owner and not by clip.
    AudioSource* other = MakeSource(halfSecond, "Other");
    source->Play();
    source->PlayOneShot(halfSecond);
    other->Play();
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(other->isPlaying());
    EXPECT_EQ(audio.busyVoiceCount(), 1);
}

TEST_F(AudioSourceTest, OneShotAloneMakesThePlayerPlayingWithoutTouchingItsClip) {
    // Without a clip there can be no main sound, so whatever isPlaying reports here comes from the
    // one-shot.
    AudioSource* source = MakeSource(nullptr);
    source->PlayOneShot(halfSecond, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->clip, nullptr);
    EXPECT_FLOAT_EQ(source->time(), 0.0f);  // no main sound
    source->Play();                          // nothing to play: the one-shot goes on alone
    EXPECT_EQ(audio.busyVoiceCount(), 1);
}

TEST_F(AudioSourceTest, DisablingDestroyingOrDeactivatingThePlayerStopsItsSound) {
    AudioSource* disabled = MakeSource(halfSecond, "Disabled");
    AudioSource* destroyed = MakeSource(halfSecond, "Destroyed");
    AudioSource* hidden = MakeSource(halfSecond, "Hidden");
    // Looping rules out that a sound is gone merely because it ran out.
    for (AudioSource* s : {disabled, destroyed, hidden}) s->loop = true, s->Play();
    ASSERT_EQ(audio.busyVoiceCount(), 3);

    disabled->SetEnabled(false);
    Destroy(destroyed->gameObject());
    hidden->gameObject()->SetActive(false);
    // The voices are counted after a frame, so the test does not ask that they be free the moment
    // each call returns.
    engine.Frame(0.01f);
    EXPECT_EQ(audio.busyVoiceCount(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheObjectBecomesActive) {
    GameObject* go = GameObject::Create("Template");
    // The object is inactive while its components are set up, so the clip is in place before
    // activation looks for something to play. The first player leaves playOnAwake alone and so
    // also checks that it is on by default.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = halfSecond;
    auto* quiet = go->AddComponent<AudioSource>();
    quiet->clip = halfSecond;
    quiet->playOnAwake = false;
    EXPECT_FALSE(source->isPlaying());

    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
}

TEST(AudioWithoutSystem, PlayersAreSilentAndNeverPlaying) {
    Engine engine{test::Headless()};
    // No audio system is built in this test, and the calls below must do nothing instead of
    // failing.
    ASSERT_EQ(AudioSystem::Current(), nullptr);
    AudioSource* source = MakeSource(MakeClip("Lonely", 0.5f));
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->time(), 0.0f);
}

TEST(AudioClipTest, LengthCountsFramesOverRate) {
    auto stereo = MakeClip("Stereo", 0.25f, 2);
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->channels(), 2);
    // 0.25 s at 8000 Hz is 2000 frames. The stereo clip stores 4000 values, but samples counts one
    // per frame, so the length does not depend on the channels.
    EXPECT_EQ(stereo->samples(), 2000);
    EXPECT_FLOAT_EQ(stereo->length(), 0.25f);
    EXPECT_NE(stereo->serial(), MakeClip("Other", 0.25f)->serial());
}

TEST(AudioClipTest, RejectsBadChannelsRatesAndSampleCounts) {
    struct Case {
        int channels, frequency;
        size_t samples;
    };
    // Each case breaks one rule: no channels, more than two, a rate of zero, and nine values that
    // do not divide into stereo pairs. The three-channel case has nine values, which do divide, so
    // only the channel count can refuse it.
    for (Case c : {Case{0, 8000, 10}, Case{3, 8000, 9}, Case{1, 0, 10}, Case{2, 8000, 9}})
        EXPECT_EQ(AudioClip::Create("Bad", c.channels, c.frequency, std::vector<int16_t>(c.samples)), nullptr)
            << c.channels << " channels at " << c.frequency << " Hz, " << c.samples << " samples";
}

}  // namespace
}  // namespace kv
