// A power-up that starts or ends while the hero rolls must not stand him up under the barrier he
// is rolling beneath: the roll runs to its end.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "run/HeroController.h"
#include "state/Modules.h"
#include "tests/hero/HeroFixture.h"

namespace kv::test {
namespace {

class RollUnderBarrier : public HeroFixture {};

TEST_F(RollUnderBarrier, APowerUpChangeMidRollKeepsTheHeroDown) {
    struct Case {
        const char* what;
        std::function<void(HeroController*)> before;  // the power-up the roll starts with
        std::function<void(HeroController*)> change;  // what happens in the middle of it
    };
    const Case cases[] = {
        {"the hoverboard runs out", [](HeroController*) { Modules::useSkis = true; },
         [](HeroController* h) { h->RemoveSkisItem(true); }},
        {"the magnet runs out", [](HeroController*) { Modules::useMagnet = true; },
         [](HeroController* h) { h->RemoveMagnetItem(true); }},
        {"a magnet is picked up", [](HeroController*) {}, [](HeroController* h) { h->SetAniAddMagnet(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        StartRun(20);
        c.before(hero);
        const float standingHeight = ColliderObject()->transform()->localScale().y;
        hero->MoveDown(true);
        ASSERT_TRUE(hero->isDown);
        Frames(3);
        c.change(hero);
        EXPECT_TRUE(hero->isDown) << "still rolling";
        EXPECT_FLOAT_EQ(ColliderObject()->transform()->localScale().y, 0.5f * standingHeight) << "still half height";
        RunUntil([&] { return !hero->isDown; }, 240);
        EXPECT_FALSE(hero->isDown) << "the roll ends by itself";
        EXPECT_FLOAT_EQ(ColliderObject()->transform()->localScale().y, standingHeight);
    }
}

}  // namespace
}  // namespace kv::test
