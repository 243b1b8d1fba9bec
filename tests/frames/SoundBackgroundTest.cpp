#include <gtest/gtest.h>

#include "content/sounds/SoundBank.h"
#include "platform/audio/AudioClip.h"

namespace kv::test {
namespace {

// The sounds made on worker threads at start-up are the very clips the game thread would make:
// every recipe, sample for sample, whichever worker took it.
TEST(SoundBackground, WorkersMakeTheSameClipsAsTheGameThread) {
    SoundBank::MakeAllInBackground();
    ASSERT_FALSE(SoundBank::Names().empty());
    for (const std::string& name : SoundBank::Names()) {
        const auto made = SoundBank::Get(name);
        const auto fresh = SoundBank::MakeNew(name);
        ASSERT_TRUE(made && fresh) << name;
        EXPECT_EQ(made->name(), name);
        EXPECT_EQ(made->channels(), fresh->channels()) << name;
        EXPECT_EQ(made->frequency(), fresh->frequency()) << name;
        EXPECT_TRUE(made->data() == fresh->data()) << name << " differs from the clip made on the game thread";
        EXPECT_EQ(SoundBank::Get(name), made) << name << " is made once and shared";
    }
}

}  // namespace
}  // namespace kv::test
