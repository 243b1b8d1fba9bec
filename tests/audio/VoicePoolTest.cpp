/*
 * Overfills a small headless pool and checks which sound has to give way. A free voice is used
 * first; after that the oldest one-shot is cut, then the oldest main sound that does not loop.
 * Loops are never cut, so a new sound is dropped when they hold all the voices. The stealing tests
 * run no frames, which means that voices there come free only by being taken or stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AudioTestKit.h"
#include "platform/core/Engine.h"

namespace kv {
namespace {

using test::BusyClips;
using test::MakeClip;
using test::MakeSource;
using test::VoiceOf;

// Kept small so that a handful of sounds fills the pool.
constexpr int kVoices = 4;

class VoicePoolTest : public ::testing::Test {
protected:
    Engine engine{test::Headless()};
    AudioSystem audio{engine, kVoices};

    // Player and clip share one name, so the lists of busy clips below also tell which player is
    // sounding.
    AudioSource* StartLoop(const std::string& clip) {
        AudioSource* source = MakeSource(MakeClip(clip, 1.0f), clip);
        source->loop = true;
        source->Play();
        return source;
    }
};

TEST_F(VoicePoolTest, OneShotStormStealsOldestOneShotsAndNeverTheMusicLoop) {
    AudioSource* music = StartLoop("Music");
    AudioSource* effects = MakeSource(nullptr, "Effects");
    // Music holds one voice, which leaves three for the shots. Shot3 is the first to find the pool
    // full and cuts Shot0; by the end Shot9 has cut Shot6.
    for (int i = 0; i < 10; ++i) {
        effects->PlayOneShot(MakeClip("Shot" + std::to_string(i), 1.0f));
        ASSERT_LE(audio.busyVoiceCount(), kVoices);
        ASSERT_TRUE(music->isPlaying()) << "after shot " << i;
    }
    std::vector<std::string> busy = BusyClips(audio);
    std::sort(busy.begin(), busy.end());
    EXPECT_EQ(busy, (std::vector<std::string>{"Music", "Shot7", "Shot8", "Shot9"}));
    EXPECT_EQ(audio.played().size(), 11u);  // every shot started, even those cut later
}

TEST_F(VoicePoolTest, OneShotsAreCutBeforeOlderMainSoundsThatDoNotLoop) {
    AudioSource* effect = MakeSource(MakeClip("Effect", 1.0f), "Effect");
    effect->Play();
    StartLoop("Music");
    AudioSource* shots = MakeSource(nullptr, "Shots");
    shots->PlayOneShot(MakeClip("First", 1.0f));
    shots->PlayOneShot(MakeClip("Second", 1.0f));

    // Effect, Music, First and Second fill the pool. Effect is the oldest of them, yet First goes,
    // because being a one-shot counts before age.
    shots->PlayOneShot(MakeClip("Third", 1.0f));
    EXPECT_EQ(VoiceOf(audio, "First"), -1);
    EXPECT_TRUE(effect->isPlaying());

    // With no one-shot left to cut, the oldest main sound that does not loop goes.
    shots->Stop();
    AudioSource* a = MakeSource(MakeClip("A", 1.0f), "A");
    AudioSource* b = MakeSource(MakeClip("B", 1.0f), "B");
    AudioSource* c = MakeSource(MakeClip("C", 1.0f), "C");
    a->Play();
    b->Play();
    a->Play();  // restarting keeps its own voice
    EXPECT_EQ(audio.busyVoiceCount(), kVoices);
    c->Play();
    EXPECT_FALSE(effect->isPlaying());
    std::vector<std::string> busy = BusyClips(audio);
    std::sort(busy.begin(), busy.end());
    EXPECT_EQ(busy, (std::vector<std::string>{"A", "B", "C", "Music"}));
}

TEST_F(VoicePoolTest, WhenEveryVoiceLoopsANewSoundIsDropped) {
    std::vector<AudioSource*> loops;
    for (int i = 0; i < kVoices; ++i) loops.push_back(StartLoop("Loop" + std::to_string(i)));
    AudioSource* late = MakeSource(MakeClip("Late", 0.5f), "Late");
    late->Play();
    // Tried both ways, since neither a main sound nor a one-shot may push out a loop.
    late->PlayOneShot(late->clip);
    EXPECT_FALSE(late->isPlaying());
    for (AudioSource* loop : loops) EXPECT_TRUE(loop->isPlaying());
}

TEST_F(VoicePoolTest, FinishedVoicesAreFreedAndReused) {
    AudioSource* source = MakeSource(nullptr);
    auto blip = MakeClip("Blip", 0.1f);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kVoices; ++i) source->PlayOneShot(blip);
        EXPECT_EQ(audio.busyVoiceCount(), kVoices);
        // Three frames make 0.15 s, enough for the 0.1 s clip to end. The next round needs all
        // four voices again, so one that was not given back would show.
        engine.RunFrames(3, 0.05f);
        EXPECT_EQ(audio.busyVoiceCount(), 0) << "round " << round;
    }
}

TEST_F(VoicePoolTest, PoolOfPlayersTakesTheFirstIdleOneAsTheGameDoes) {
    // The game's effect players: the first one not playing gets the next sound.
    std::vector<AudioSource*> players;
    for (int i = 0; i < 3; ++i) players.push_back(MakeSource(nullptr, "Player" + std::to_string(i)));
    auto play = [&](const std::shared_ptr<AudioClip>& clip) {
        // Stays the choice when the loop finds nobody idle, so the first player's sound is the one
        // cut.
        AudioSource* idle = players.front();
        for (AudioSource* p : players)
            if (!p->isPlaying()) {
                idle = p;
                break;
            }
        idle->clip = clip;
        idle->Play();
        return idle;
    };
    auto longClip = MakeClip("Long", 1.0f);
    auto shortClip = MakeClip("Short", 0.1f);
    EXPECT_EQ(play(longClip), players[0]);
    EXPECT_EQ(play(shortClip), players[1]);
    // After 0.15 s the short sound is over while the long one still holds the first player.
    engine.RunFrames(3, 0.05f);
    EXPECT_EQ(play(shortClip), players[1]);  // its short sound ended
    EXPECT_EQ(play(longClip), players[2]);
    EXPECT_EQ(play(shortClip), players[0]);  // all busy: the first is cut
    // The second player is sounding the same clip. VoiceOf returns the lowest matching index, so
    // this also relies on the first player having restarted on the voice it took at the beginning.
    EXPECT_EQ(audio.voice(VoiceOf(audio, "Short")).owner, players[0]->id());
}

}  // namespace
}  // namespace kv
