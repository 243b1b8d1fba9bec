/*
 * Measures the finished clips instead of listening to them: it compares their names with the game
 * state's field list, then checks level, offset, ends, loop seam and rough pitch from the samples.
 * The helpers turn the interleaved 16-bit data into one float list per channel, and the tests work
 * on those lists. No engine or sound device takes part.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "content/sounds/SoundBank.h"
#include "platform/audio/AudioClip.h"
#include "state/ModulesFields.h"

namespace kv {

// A bare declaration is enough for comparing types, and no object of this class is made here.
class Sprite;

namespace {

// The clip fields of the game state, read from its own field list so a new one is caught here.
std::vector<std::string> ModulesClipNames() {
    std::vector<std::string> names;
// Expanded once for each field in the list. The type test is settled at compile time and its
// braces give each expansion its own field variable. Five letters are cut off, so audioEatCoin
// would give EatCoin; a clip field without the prefix is left out.
#define KV_COLLECT_CLIP(type, name)                                              \
    if constexpr (std::is_same_v<type, std::shared_ptr<AudioClip>>) {           \
        std::string field = #name;                                              \
        if (field.rfind("audio", 0) == 0) names.push_back(field.substr(5));      \
    }
    KV_MODULES_ASSETS(KV_COLLECT_CLIP)
#undef KV_COLLECT_CLIP
    return names;
}

// One channel of a clip as floats in -1..1.
std::vector<float> Channel(const AudioClip& clip, int channel) {
    std::vector<float> out;
    // Samples of the channels alternate, so in stereo channel 1 is found at 1, 3, 5 and so on.
    // Dividing by 32768 maps the lowest 16-bit value to exactly -1.
    for (size_t i = static_cast<size_t>(channel); i < clip.data().size(); i += static_cast<size_t>(clip.channels()))
        out.push_back(static_cast<float>(clip.data()[i]) / 32768.0f);
    return out;
}

float Rms(const std::vector<float>& x) {
    // Summed in double so that many small squares are not lost to rounding. The list must not be
    // empty, as its size is the divisor.
    double sum = 0.0;
    for (float v : x) sum += static_cast<double>(v) * v;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(x.size())));
}

// Pitch estimated by zero crossings over the loudest tenth of a second.
float ZeroCrossingHz(const AudioClip& clip) {
    // Expects a clip of at least a tenth of a second, since a whole window is read from the best
    // start. Only the first channel is looked at.
    const std::vector<float> x = Channel(clip, 0);
    const size_t window = static_cast<size_t>(clip.frequency()) / 10;
    size_t best = 0;
    double bestEnergy = -1.0;
    // Windows overlap by three quarters, so a short loud part is not split between two of them.
    for (size_t start = 0; start + window <= x.size(); start += window / 4) {
        double energy = 0.0;
        for (size_t i = start; i < start + window; ++i) energy += static_cast<double>(x[i]) * x[i];
        if (energy > bestEnergy) bestEnergy = energy, best = start;
    }
    int crossings = 0;
    for (size_t i = best + 1; i < best + window; ++i) crossings += (x[i - 1] < 0.0f) != (x[i] < 0.0f);
    // A wave crosses zero twice per cycle: 200 crossings in the 0.1 s window are 100 cycles, or
    // 1000 Hz. One crossing more or less shifts the result by 5 Hz.
    return static_cast<float>(crossings) / 2.0f / 0.1f;
}

TEST(SoundBankTest, EveryClipOfTheGameStateIsMadeUnderItsName) {
    const std::vector<std::string> wanted = ModulesClipNames();
    // The fixed count keeps the loop below from passing on an empty list and makes a change to the
    // fields show up here.
    ASSERT_EQ(wanted.size(), 24u);
    const auto& names = SoundBank::Names();
    for (const std::string& name : wanted) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
        std::shared_ptr<AudioClip> clip = SoundBank::Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
    }
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size()) << "duplicate names";
}

TEST(SoundBankTest, ClipsAreMadeOnceAndSharedUnknownNamesGiveNull) {
    // Comparing the pointers asks for the same object, not merely for equal sound.
    EXPECT_EQ(SoundBank::Get("EatCoin"), SoundBank::Get("EatCoin"));
    EXPECT_EQ(SoundBank::Get("NoSuchSound"), nullptr);
    EXPECT_EQ(SoundBank::Get("audioButton"), nullptr);
}

TEST(SoundBankTest, EveryClipIsAudibleOfSaneLengthUnclippedAndCentred) {
    SoundBank::MakeAll();
    for (const std::string& name : SoundBank::Names()) {
        SCOPED_TRACE(name);
        std::shared_ptr<AudioClip> clip = SoundBank::Get(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), 0.05f);
        EXPECT_LE(clip->length(), 20.0f);
        // Each channel is measured alone, so a good one cannot hide a silent or shifted one.
        for (int ch = 0; ch < clip->channels(); ++ch) {
            const std::vector<float> x = Channel(*clip, ch);
            // Compared by magnitude, so a dip to -0.9 counts as a higher peak than 0.5.
            const float peak = std::abs(*std::max_element(x.begin(), x.end(), [](float a, float b) {
                return std::abs(a) < std::abs(b);
            }));
            EXPECT_LE(peak, 0.95f) << "too hot: it would clip once mixed";
            EXPECT_GE(peak, 0.3f);
            EXPECT_GE(Rms(x), 0.02f) << "nearly silent";
            double mean = 0.0;
            for (float v : x) mean += v;
            EXPECT_LT(std::abs(mean / static_cast<double>(x.size())), 0.02) << "offset from zero";
        }
    }
}

TEST(SoundBankTest, EffectsStartAndEndAtSilenceSoTheyNeverClick) {
    for (const std::string& name : SoundBank::Names()) {
        std::shared_ptr<AudioClip> clip = SoundBank::Get(name);
        // These two are loops: they need a smooth join from end to start, which has its own test,
        // not silence at the ends.
        if (name == "Backgrond" || name == "RoadBonus") continue;
        const std::vector<float> x = Channel(*clip, 0);
        EXPECT_LT(std::abs(x.front()), 0.01f) << name;
        EXPECT_LT(std::abs(x.back()), 0.01f) << name;
    }
}

TEST(SoundBankTest, MusicLoopsAreStereoAndJoinEndToStartWithoutASeam) {
    for (const char* name : {"Backgrond", "RoadBonus"}) {
        SCOPED_TRACE(name);
        std::shared_ptr<AudioClip> clip = SoundBank::Get(name);
        ASSERT_EQ(clip->channels(), 2);
        EXPECT_GE(clip->length(), 4.0f);
        for (int ch = 0; ch < 2; ++ch) {
            const std::vector<float> x = Channel(*clip, ch);
            std::vector<float> steps;
            for (size_t i = 1; i < x.size(); ++i) steps.push_back(std::abs(x[i] - x[i - 1]));
            std::sort(steps.begin(), steps.end());
            // The 99th percentile of the steps between neighbouring samples: of 1000 sorted steps,
            // number 990 counting from 0. The jump from the last sample back to the first may be
            // no larger, and using this instead of the maximum keeps a few harsh steps from
            // loosening the limit.
            const float typical = steps[steps.size() * 99 / 100];
            EXPECT_LE(std::abs(x.front() - x.back()), typical) << "channel " << ch;
        }
        EXPECT_NE(Channel(*clip, 0), Channel(*clip, 1)) << "no width";
    }
}

TEST(SoundBankTest, ClipsSitInThePitchRangeTheirNamesPromise) {
    struct Case {
        const char* name;
        float lowHz, highHz;
    };
    // The ranges are wide because zero crossings give only an estimate, which overtones and noise
    // can push upwards.
    const Case cases[] = {
        {"EatCoin", 900.0f, 1500.0f},      // a bright chime around 1 kHz
        {"CountdownTick", 800.0f, 1000.0f},  // an A5 beep
        {"PoStart", 2500.0f, 3400.0f},     // a shrill whistle
        {"PoNear", 600.0f, 1300.0f},       // a siren's wail
        {"Collider", 40.0f, 400.0f},       // a dull thud
        {"Trapoline", 150.0f, 400.0f},     // a low spring
    };
    for (const Case& c : cases) {
        const float hz = ZeroCrossingHz(*SoundBank::Get(c.name));
        EXPECT_GE(hz, c.lowHz) << c.name;
        EXPECT_LE(hz, c.highHz) << c.name;
    }
}

}  // namespace
}  // namespace kv
