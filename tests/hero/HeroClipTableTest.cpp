/*
 * Checks the table that picks a hero's next animation marker from the running base and the
 * power-ups, and the clip field each marker plays. Expected markers are mostly built from name
 * parts, such as "move" + "Skis" + "Left", and looked up through ByName, so the tests lean on the
 * regular spelling that ToString gives. Most tests call the table's static functions without a
 * hero; the last one fills a bare HeroController to see which field a marker leads to.
 */
#include "run/HeroClipTable.h"

#include <cctype>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "run/HeroController.h"

namespace kv::test {
namespace {

using T = TypeAniRun;

// Markers by their dump names; the names are checked to be unique on the way.
const std::map<std::string, T>& ByName() {
    static const std::map<std::string, T> names = [] {
        std::map<std::string, T> out;
        // Walks the enum by number, so the markers must be consecutive from 0 and dieCatch must
        // stay the last. emplace ignores a name that is already there, so two markers with one
        // name leave the map an entry short, which the uniqueness test notices.
        for (int i = 0; i <= static_cast<int>(T::dieCatch); ++i) out.emplace(ToString(static_cast<T>(i)), static_cast<T>(i));
        return out;
    }();
    return names;
}

// The marker of that name, or none when there is no such marker.
T Named(const std::string& name) {
    // The spelling must match exactly: a mistyped name yields none, just like a marker that does
    // not exist.
    const auto it = ByName().find(name);
    return it == ByName().end() ? T::none : it->second;
}

// The power-up part of a running base's name: "SkisMagnet" for runSkisMagnet.
const char* const kFootBases[] = {"Normal", "Magnet", "Skis", "SkisMagnet"};
// The bases in the air or on the trampoline, which have no jump, roll or ordinary fall.
const char* const kFlightBases[] = {"Rocket", "RocketMagnet", "Cable", "CableMagnet", "Jumper"};

T RunOf(const std::string& base) { return Named("run" + base); }

TEST(HeroClipTable, MarkerNamesAreUnique) {
    EXPECT_EQ(ByName().size(), static_cast<size_t>(T::dieCatch) + 1);
}

// A lane change plays the side clip of its base; the trampoline has none.
TEST(HeroClipTable, SideClipsFollowTheBase) {
    for (const std::string base : {"Normal", "Magnet", "Skis", "SkisMagnet", "Rocket", "RocketMagnet", "Cable", "CableMagnet"}) {
        for (const bool left : {true, false}) {
            const HeroClipMove move = HeroClipTable::Side(RunOf(base), left);
            // For the base "SkisMagnet" and left this looks up "moveSkisMagnetLeft".
            EXPECT_EQ(move.marker, Named("move" + base + (left ? "Left" : "Right"))) << base << left;
            EXPECT_FALSE(move.loop);
            EXPECT_FLOAT_EQ(move.speedMore, HeroClipTable::kSideSpeed);
        }
    }
    EXPECT_EQ(HeroClipTable::Side(T::runJumper, true).marker, T::none);
    EXPECT_EQ(HeroClipTable::Side(T::runBonus, false).marker, T::none);
}

// Jumps, rolls and falls exist on foot and on the board only; sneakers' jumps on foot loop faster.
TEST(HeroClipTable, JumpRollAndFallClipsOnFootAndOnTheBoard) {
    for (const std::string base : kFootBases) {
        // rfind with position 0 can only match at the start, so this is true for "Skis" and
        // "SkisMagnet".
        const bool board = base.rfind("Skis", 0) == 0;
        const HeroClipMove jump = HeroClipTable::Jump(RunOf(base), false);
        EXPECT_EQ(jump.marker, Named("jump" + base)) << base;
        EXPECT_FALSE(jump.loop);
        EXPECT_FLOAT_EQ(jump.speedMore, HeroClipTable::kJumpSpeed);
        const HeroClipMove power = HeroClipTable::Jump(RunOf(base), true);
        // The plain base adds no word of its own: "Normal" becomes "jumpPower", whereas "Magnet"
        // becomes "jumpMagnetPower".
        EXPECT_EQ(power.marker, Named("jump" + (base == "Normal" ? "" : base) + "Power")) << base;
        EXPECT_EQ(power.loop, !board) << base;
        EXPECT_FLOAT_EQ(power.speedMore, board ? HeroClipTable::kJumpSpeed : HeroClipTable::kPowerJumpSpeed) << base;
        EXPECT_EQ(HeroClipTable::Down(RunOf(base)).marker, Named("down" + base)) << base;
        EXPECT_EQ(HeroClipTable::Fall(RunOf(base)).marker, Named("fall" + base)) << base;
        // Bases on foot and on the board have no flight to end, so the flight fall gives none for
        // them.
        EXPECT_EQ(HeroClipTable::FlightFall(RunOf(base)).marker, T::none) << base;
    }
    for (const std::string base : kFlightBases) {
        EXPECT_EQ(HeroClipTable::Jump(RunOf(base), false).marker, T::none) << base;
        EXPECT_EQ(HeroClipTable::Jump(RunOf(base), true).marker, T::none) << base;
        EXPECT_EQ(HeroClipTable::Down(RunOf(base)).marker, T::none) << base;
        EXPECT_EQ(HeroClipTable::Fall(RunOf(base)).marker, T::none) << base;
    }
}

TEST(HeroClipTable, AFlightEndsWithItsOwnFall) {
    struct Case {
        T base, fall;
    };
    // Five bases share three falls, because the magnet makes no difference once the rocket or the
    // cable ends.
    for (const Case c : {Case{T::runRocket, T::fallRocket}, Case{T::runRocketMagnet, T::fallRocket},
                         Case{T::runCable, T::fallCable}, Case{T::runCableMagnet, T::fallCable},
                         Case{T::runJumper, T::fallJumper}}) {
        const HeroClipMove move = HeroClipTable::FlightFall(c.base);
        EXPECT_EQ(move.marker, c.fall) << ToString(c.base);
        EXPECT_FALSE(move.loop);
        EXPECT_FLOAT_EQ(move.speedMore, 1.0f);
    }
}

TEST(HeroClipTable, WallRidesBySideAndMagnet) {
    for (const bool left : {true, false})
        for (const bool magnet : {true, false})
            EXPECT_EQ(HeroClipTable::WallRide(left, magnet).marker,
                      Named(std::string("wall") + (left ? "Left" : "Right") + "Skis" + (magnet ? "Magnet" : "")));
}

// Taking and losing the magnet or the board turns the base into its partner and back; bases
// without a partner stay.
TEST(HeroClipTable, PowerUpsTurnTheBaseAndBack) {
    for (const std::string base : {"Normal", "Skis", "Rocket", "Cable"}) {
        // "Normal" is replaced by "Magnet", while the other bases get it appended, as in
        // "RocketMagnet".
        const std::string withMagnet = base == "Normal" ? "Magnet" : base + "Magnet";
        EXPECT_EQ(HeroClipTable::WithMagnet(RunOf(base)), RunOf(withMagnet)) << base;
        EXPECT_EQ(HeroClipTable::WithoutMagnet(RunOf(withMagnet)), RunOf(base)) << base;
        EXPECT_EQ(HeroClipTable::WithMagnet(RunOf(withMagnet)), RunOf(withMagnet)) << "a second magnet changes nothing";
        // Losing a magnet that is not there must leave the base as it is, so callers need not ask
        // first.
        EXPECT_EQ(HeroClipTable::WithoutMagnet(RunOf(base)), RunOf(base)) << base;
    }
    struct Case {
        T without, with;
    };
    for (const Case c : {Case{T::runNormal, T::runSkis}, Case{T::runMagnet, T::runSkisMagnet}}) {
        EXPECT_EQ(HeroClipTable::WithSkis(c.without), c.with);
        EXPECT_EQ(HeroClipTable::WithoutSkis(c.with), c.without);
    }
    // Bases off the ground and the bonus run keep their marker when the board comes or goes.
    for (const T flight : {T::runRocket, T::runCableMagnet, T::runJumper, T::runBonus}) {
        EXPECT_EQ(HeroClipTable::WithSkis(flight), flight) << ToString(flight);
        EXPECT_EQ(HeroClipTable::WithoutSkis(flight), flight) << ToString(flight);
    }
    for (const T any : {T::runJumper, T::runBonus}) EXPECT_EQ(HeroClipTable::WithMagnet(any), any) << ToString(any);
    // The first argument is the board and the second the magnet; swapping them would exchange
    // runMagnet and runSkis.
    EXPECT_EQ(HeroClipTable::Grounded(false, false), T::runNormal);
    EXPECT_EQ(HeroClipTable::Grounded(false, true), T::runMagnet);
    EXPECT_EQ(HeroClipTable::Grounded(true, false), T::runSkis);
    EXPECT_EQ(HeroClipTable::Grounded(true, true), T::runSkisMagnet);
}

TEST(HeroClipTable, RangesOfRunsJumpsAndFalls) {
    for (const auto& [name, marker] : ByName()) {
        // The expected answer comes from the name's prefix. The bonus run is the exception: its
        // name starts with "run", yet IsRun must say no. Because all markers are tried, one added
        // in the wrong place of the enum fails here.
        const bool run = name.rfind("run", 0) == 0 && marker != T::runBonus;
        const bool jump = name.rfind("jump", 0) == 0;
        const bool fall = name.rfind("fall", 0) == 0;
        EXPECT_EQ(HeroClipTable::IsRun(marker), run) << name;
        EXPECT_EQ(HeroClipTable::IsJump(marker), jump) << name;
        EXPECT_EQ(HeroClipTable::IsJumpOrFall(marker), jump || fall) << name;
    }
}

// The words of a camel-case name in lower case, without the ones that only say "clip".
std::set<std::string> Words(const std::string& name) {
    // A set forgets the order, which lets "moveSkisMagnetLeft" and "aniLeftSkisMagnet" both come
    // out as left, magnet and skis.
    std::set<std::string> out;
    std::string word;
    auto flush = [&] {
        // "move" is dropped from field names as well, so aniMoveUp is reduced to the single word
        // "up".
        if (!word.empty() && word != "ani" && word != "move" && word != "see" && word != "balloon") out.insert(word);
        word.clear();
    };
    for (const char ch : name) {
        if (std::isupper(static_cast<unsigned char>(ch))) flush();
        // The cast to unsigned char is required, because the character functions are undefined for
        // negative values.
        word += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // The last word has no capital after it to end it, so it is stored here.
    flush();
    return out;
}

// Every marker but none plays one clip field of the hero, a different one each, and the
// field's name tells the same motion: moveSkisMagnetLeft plays aniLeftSkisMagnet.
TEST(HeroClipTable, EveryMarkerPlaysItsOwnClipField) {
    HeroController hero;
// Each field is given its own name as its value, so the string read back through the table tells
// which field it came from. aniRunSkis, for instance, holds "aniRunSkis", and a list field holds
// just that one entry.
#define KV_ONE(field) hero.field = #field;
#define KV_MANY(field) hero.field = {#field};
    // A field that a marker plays must be listed here. Left out, a single field would stay without
    // its name and fail the word comparison, and a list field would have no reliable front entry.
    KV_ONE(aniRunNormal) KV_ONE(aniRunMagnet) KV_ONE(aniRunSkis) KV_ONE(aniRunSkisMagnet) KV_ONE(aniRunRocket)
    KV_ONE(aniRunRocketMagnet) KV_ONE(aniRunJumper) KV_ONE(aniRunCable) KV_ONE(aniRunCableMagnet) KV_ONE(aniRunBonus)
    KV_MANY(aniJumpPower) KV_MANY(aniJumpMagnetPower) KV_MANY(aniJumpSkisPower) KV_MANY(aniJumpSkisMagnetPower)
    KV_MANY(aniJumpNormal) KV_MANY(aniJumpMagnet) KV_MANY(aniJumpSkis) KV_MANY(aniJumpSkisMagnet)
    KV_MANY(aniDownNormal) KV_MANY(aniDownMagnet) KV_MANY(aniDownSkis) KV_MANY(aniDownSkisMagnet)
    KV_ONE(aniLeftNormal) KV_ONE(aniRightNormal) KV_ONE(aniLeftMagnet) KV_ONE(aniRightMagnet) KV_ONE(aniLeftRocket)
    KV_ONE(aniRightRocket) KV_ONE(aniLeftRocketMagnet) KV_ONE(aniRightRocketMagnet) KV_ONE(aniLeftSkis)
    KV_ONE(aniRightSkis) KV_ONE(aniLeftSkisMagnet) KV_ONE(aniRightSkisMagnet)
    KV_MANY(aniLeftCable) KV_MANY(aniRightCable) KV_MANY(aniLeftCableMagnet) KV_MANY(aniRightCableMagnet)
    KV_ONE(aniLeftSkisWall) KV_ONE(aniRightSkisWall) KV_ONE(aniLeftSkisWallMagnet) KV_ONE(aniRightSkisWallMagnet)
    KV_ONE(aniFallNormal) KV_ONE(aniFallMagnet) KV_ONE(aniFallSkis) KV_ONE(aniFallSkisMagnet) KV_ONE(aniFallRocket)
    KV_ONE(aniFallJumper) KV_ONE(aniFallCable)
    KV_ONE(aniDieFront) KV_ONE(aniDieBack) KV_ONE(aniDieBackScene) KV_ONE(aniDieCatch)
    KV_ONE(aniMoveUp) KV_ONE(aniMoveDown) KV_ONE(aniDriver) KV_ONE(aniIdleMenu) KV_ONE(aniSideLeft) KV_ONE(aniSideRight)
    KV_ONE(aniCallSkis)
#undef KV_ONE
#undef KV_MANY
    std::set<std::string> played;
    for (const auto& [name, marker] : ByName()) {
        const HeroClipTable::Clips clips = HeroClipTable::Of(hero, marker);
        if (marker == T::none) {
            EXPECT_FALSE(clips.one || clips.many);
            continue;
        }
        // The two null tests must differ, which means exactly one of the pointers is set; the next
        // line depends on that when it reads through one or the other.
        ASSERT_NE(clips.one == nullptr, clips.many == nullptr) << name << " has one clip field";
        const std::string field = clips.one ? *clips.one : clips.many->front();
        EXPECT_EQ(Words(field), Words(name)) << name << " plays " << field;
        // insert reports false for a field seen before, which catches two markers sharing one
        // clip.
        EXPECT_TRUE(played.insert(field).second) << field << " is played by two markers";
    }
    // Counting from 0 there are dieCatch + 1 markers, and none plays nothing, which leaves
    // dieCatch fields.
    EXPECT_EQ(played.size(), static_cast<size_t>(T::dieCatch)) << "one field per marker";
}

}  // namespace
}  // namespace kv::test
