/*
 * Answers which clip goes with a marker and which marker goes with a motion, from constant tables
 * without any state of its own. Callers first turn the running base into a marker through Side,
 * Jump, Down, Fall or FlightFall, then pass that marker to Of to reach the hero's clip field.
 * Separate pair tables switch a base when a magnet or board starts or ends, and the range checks
 * at the end rely on the enum's order.
 */
#include "run/HeroClipTable.h"

#include <array>

#include "platform/core/GameObject.h"
#include "run/HeroController.h"

namespace kv {

namespace {

using T = TypeAniRun;
using One = std::string HeroController::*;
using Many = std::vector<std::string> HeroController::*;

// Ties a marker to its name and to a pointer to member of HeroController. At most one of the two
// pointers is set: a single clip or a list. For the marker none both are null.
struct Entry {
    T marker;
    const char* name;
    One one;
    Many many;
};

// Indexed directly by the enum's value, so a new marker needs its row at the same position as in
// the enum.
constexpr Entry kEntries[] = {
    {T::none, "none", nullptr, nullptr},
    {T::idleMenu, "idleMenu", &HeroController::aniIdleMenu, nullptr},
    {T::runNormal, "runNormal", &HeroController::aniRunNormal, nullptr},
    {T::runMagnet, "runMagnet", &HeroController::aniRunMagnet, nullptr},
    {T::runSkis, "runSkis", &HeroController::aniRunSkis, nullptr},
    {T::runSkisMagnet, "runSkisMagnet", &HeroController::aniRunSkisMagnet, nullptr},
    {T::runRocket, "runRocket", &HeroController::aniRunRocket, nullptr},
    {T::runRocketMagnet, "runRocketMagnet", &HeroController::aniRunRocketMagnet, nullptr},
    {T::runCable, "runCable", &HeroController::aniRunCable, nullptr},
    {T::runCableMagnet, "runCableMagnet", &HeroController::aniRunCableMagnet, nullptr},
    {T::runJumper, "runJumper", &HeroController::aniRunJumper, nullptr},
    {T::runBonus, "runBonus", &HeroController::aniRunBonus, nullptr},
    {T::jumpNormal, "jumpNormal", nullptr, &HeroController::aniJumpNormal},
    {T::jumpPower, "jumpPower", nullptr, &HeroController::aniJumpPower},
    {T::jumpMagnet, "jumpMagnet", nullptr, &HeroController::aniJumpMagnet},
    {T::jumpMagnetPower, "jumpMagnetPower", nullptr, &HeroController::aniJumpMagnetPower},
    {T::jumpSkis, "jumpSkis", nullptr, &HeroController::aniJumpSkis},
    {T::jumpSkisPower, "jumpSkisPower", nullptr, &HeroController::aniJumpSkisPower},
    {T::jumpSkisMagnet, "jumpSkisMagnet", nullptr, &HeroController::aniJumpSkisMagnet},
    {T::jumpSkisMagnetPower, "jumpSkisMagnetPower", nullptr, &HeroController::aniJumpSkisMagnetPower},
    {T::fallNormal, "fallNormal", &HeroController::aniFallNormal, nullptr},
    {T::fallMagnet, "fallMagnet", &HeroController::aniFallMagnet, nullptr},
    {T::fallSkis, "fallSkis", &HeroController::aniFallSkis, nullptr},
    {T::fallSkisMagnet, "fallSkisMagnet", &HeroController::aniFallSkisMagnet, nullptr},
    {T::fallRocket, "fallRocket", &HeroController::aniFallRocket, nullptr},
    {T::fallCable, "fallCable", &HeroController::aniFallCable, nullptr},
    {T::fallJumper, "fallJumper", &HeroController::aniFallJumper, nullptr},
    {T::moveNormalLeft, "moveNormalLeft", &HeroController::aniLeftNormal, nullptr},
    {T::moveMagnetLeft, "moveMagnetLeft", &HeroController::aniLeftMagnet, nullptr},
    {T::moveSkisLeft, "moveSkisLeft", &HeroController::aniLeftSkis, nullptr},
    {T::moveSkisMagnetLeft, "moveSkisMagnetLeft", &HeroController::aniLeftSkisMagnet, nullptr},
    {T::moveRocketLeft, "moveRocketLeft", &HeroController::aniLeftRocket, nullptr},
    {T::moveRocketMagnetLeft, "moveRocketMagnetLeft", &HeroController::aniLeftRocketMagnet, nullptr},
    {T::moveCableLeft, "moveCableLeft", nullptr, &HeroController::aniLeftCable},
    {T::moveCableMagnetLeft, "moveCableMagnetLeft", nullptr, &HeroController::aniLeftCableMagnet},
    {T::moveNormalRight, "moveNormalRight", &HeroController::aniRightNormal, nullptr},
    {T::moveMagnetRight, "moveMagnetRight", &HeroController::aniRightMagnet, nullptr},
    {T::moveSkisRight, "moveSkisRight", &HeroController::aniRightSkis, nullptr},
    {T::moveSkisMagnetRight, "moveSkisMagnetRight", &HeroController::aniRightSkisMagnet, nullptr},
    {T::moveRocketRight, "moveRocketRight", &HeroController::aniRightRocket, nullptr},
    {T::moveRocketMagnetRight, "moveRocketMagnetRight", &HeroController::aniRightRocketMagnet, nullptr},
    {T::moveCableRight, "moveCableRight", nullptr, &HeroController::aniRightCable},
    {T::moveCableMagnetRight, "moveCableMagnetRight", nullptr, &HeroController::aniRightCableMagnet},
    {T::downNormal, "downNormal", nullptr, &HeroController::aniDownNormal},
    {T::downMagnet, "downMagnet", nullptr, &HeroController::aniDownMagnet},
    {T::downSkis, "downSkis", nullptr, &HeroController::aniDownSkis},
    {T::downSkisMagnet, "downSkisMagnet", nullptr, &HeroController::aniDownSkisMagnet},
    {T::callSkis, "callSkis", &HeroController::aniCallSkis, nullptr},
    {T::balloonUp, "balloonUp", &HeroController::aniMoveUp, nullptr},
    {T::balloonDown, "balloonDown", &HeroController::aniMoveDown, nullptr},
    {T::balloonDriver, "balloonDriver", &HeroController::aniDriver, nullptr},
    {T::seeSideLeft, "seeSideLeft", &HeroController::aniSideLeft, nullptr},
    {T::seeSideRight, "seeSideRight", &HeroController::aniSideRight, nullptr},
    {T::wallLeftSkis, "wallLeftSkis", &HeroController::aniLeftSkisWall, nullptr},
    {T::wallRightSkis, "wallRightSkis", &HeroController::aniRightSkisWall, nullptr},
    {T::wallLeftSkisMagnet, "wallLeftSkisMagnet", &HeroController::aniLeftSkisWallMagnet, nullptr},
    {T::wallRightSkisMagnet, "wallRightSkisMagnet", &HeroController::aniRightSkisWallMagnet, nullptr},
    {T::dieFront, "dieFront", &HeroController::aniDieFront, nullptr},
    {T::dieBack, "dieBack", &HeroController::aniDieBack, nullptr},
    {T::dieBackScene, "dieBackScene", &HeroController::aniDieBackScene, nullptr},
    {T::dieCatch, "dieCatch", &HeroController::aniDieCatch, nullptr},
};

// Runs at compile time: two swapped rows stop the build instead of playing the wrong clip.
constexpr bool InOrder() {
    for (size_t i = 0; i < std::size(kEntries); ++i)
        if (static_cast<size_t>(kEntries[i].marker) != i) return false;
    return true;
}
static_assert(InOrder(), "one entry per marker, in the enum's order");
// The order check passes over rows missing at the end, so the length is checked too. This takes
// dieCatch as the enum's last value; new markers belong before it.
static_assert(std::size(kEntries) == static_cast<size_t>(T::dieCatch) + 1);

bool InRange(T t, T low, T high) {
    return static_cast<int>(t) >= static_cast<int>(low) && static_cast<int>(t) <= static_cast<int>(high);
}

// The clips of a motion by base, in the order of the running bases runNormal..runCableMagnet.
struct ByBase {
    // The key that Find compares; the fields after it hold none where the base has no such clip.
    T base;
    T left, right, jump, jumpPower, down, fall, flightFall;
};

// Rows are filled by position and all columns share one type, so values in the wrong column still
// compile. Flights have no jump, down or ledge fall, only a flightFall.
constexpr ByBase kByBase[] = {
    {T::runNormal, T::moveNormalLeft, T::moveNormalRight, T::jumpNormal, T::jumpPower, T::downNormal, T::fallNormal,
     T::none},
    {T::runMagnet, T::moveMagnetLeft, T::moveMagnetRight, T::jumpMagnet, T::jumpMagnetPower, T::downMagnet,
     T::fallMagnet, T::none},
    {T::runSkis, T::moveSkisLeft, T::moveSkisRight, T::jumpSkis, T::jumpSkisPower, T::downSkis, T::fallSkis, T::none},
    {T::runSkisMagnet, T::moveSkisMagnetLeft, T::moveSkisMagnetRight, T::jumpSkisMagnet, T::jumpSkisMagnetPower,
     T::downSkisMagnet, T::fallSkisMagnet, T::none},
    {T::runRocket, T::moveRocketLeft, T::moveRocketRight, T::none, T::none, T::none, T::none, T::fallRocket},
    {T::runRocketMagnet, T::moveRocketMagnetLeft, T::moveRocketMagnetRight, T::none, T::none, T::none, T::none,
     T::fallRocket},
    {T::runCable, T::moveCableLeft, T::moveCableRight, T::none, T::none, T::none, T::none, T::fallCable},
    {T::runCableMagnet, T::moveCableMagnetLeft, T::moveCableMagnetRight, T::none, T::none, T::none, T::none,
     T::fallCable},
    {T::runJumper, T::none, T::none, T::none, T::none, T::none, T::none, T::fallJumper},
};

// Searches by key, so row order has no effect here. Bases without a row, such as runBonus and
// idleMenu, give null, which callers must check.
const ByBase* Find(T base) {
    for (const ByBase& row : kByBase)
        if (row.base == base) return &row;
    return nullptr;
}

// Pairs of bases without and with a power-up.
struct Pair {
    T without, with;
};
// Each base stands at most once in a column, so the first match is the only one. runJumper has no
// magnet form.
constexpr Pair kMagnet[] = {{T::runNormal, T::runMagnet},
                            {T::runSkis, T::runSkisMagnet},
                            {T::runRocket, T::runRocketMagnet},
                            {T::runCable, T::runCableMagnet}};
// Only bases on foot gain the board; jetpack and hoverbike bases pass through unchanged.
constexpr Pair kSkis[] = {{T::runNormal, T::runSkis}, {T::runMagnet, T::runSkisMagnet}};

// Reads the pairs in either direction. Adding a magnet to runSkis gives runSkisMagnet; adding it
// again finds no match in the without column and returns runSkisMagnet, so repeated calls do no
// harm.
template <size_t N>
T Turn(const Pair (&pairs)[N], T base, bool add) {
    for (const Pair& p : pairs)
        if ((add ? p.without : p.with) == base) return add ? p.with : p.without;
    return base;
}

}  // namespace

// The value must be a declared marker, since it is used as an index without a range check.
const char* ToString(TypeAniRun type) { return kEntries[static_cast<size_t>(type)].name; }

// Returns pointers into the hero's own fields, not copies, so they must not outlive the hero. Both
// stay null for none.
HeroClipTable::Clips HeroClipTable::Of(const HeroController& hero, TypeAniRun marker) {
    const Entry& e = kEntries[static_cast<size_t>(marker)];
    Clips clips;
    if (e.one) clips.one = &(hero.*e.one);
    if (e.many) clips.many = &(hero.*e.many);
    return clips;
}

// A null row and a row holding none come out alike, as marker none. The speed is filled in even
// then, so test the marker and not the speed.
HeroClipMove HeroClipTable::Side(TypeAniRun base, bool left) {
    const ByBase* row = Find(base);
    return {row ? (left ? row->left : row->right) : T::none, false, kSideSpeed};
}

// Sneakers' jumps on foot loop at their own speed; on the board they play like the plain ones.
HeroClipMove HeroClipTable::Jump(TypeAniRun base, bool power) {
    const ByBase* row = Find(base);
    // No row gives the default move, whose marker is none.
    if (!row) return {};
    if (!power) return {row->jump, false, kJumpSpeed};
    // With power, runMagnet gives jumpMagnetPower looping at 2.0, while runSkis gives
    // jumpSkisPower once at 1.75. A flight base lands in the second case with marker none.
    const bool onFoot = base == T::runNormal || base == T::runMagnet;
    return onFoot ? HeroClipMove{row->jumpPower, true, kPowerJumpSpeed} : HeroClipMove{row->jumpPower, false, kJumpSpeed};
}

// Only the four bases on foot or on the board have a clip here; flights and the trampoline give
// none.
HeroClipMove HeroClipTable::Down(TypeAniRun base) {
    const ByBase* row = Find(base);
    return {row ? row->down : T::none, false, 1.0f};
}

// Flight bases give none here, as their fall is in FlightFall.
HeroClipMove HeroClipTable::Fall(TypeAniRun base) {
    const ByBase* row = Find(base);
    return {row ? row->fall : T::none, false, 1.0f};
}

// The reverse of Fall: bases on foot or on the board give none. Magnet flights share the plain
// clip, so runRocket and runRocketMagnet both give fallRocket.
HeroClipMove HeroClipTable::FlightFall(TypeAniRun base) {
    const ByBase* row = Find(base);
    return {row ? row->flightFall : T::none, false, 1.0f};
}

// Takes no base, since wall clips exist only for the board; the magnet merely picks the variant.
HeroClipMove HeroClipTable::WallRide(bool left, bool magnet) {
    const T marker = left ? (magnet ? T::wallLeftSkisMagnet : T::wallLeftSkis)
                          : (magnet ? T::wallRightSkisMagnet : T::wallRightSkis);
    return {marker, false, 1.0f};
}

// Magnet and board changes can come in either order: from runNormal both ways end at
// runSkisMagnet.
TypeAniRun HeroClipTable::WithMagnet(TypeAniRun base) { return Turn(kMagnet, base, true); }
TypeAniRun HeroClipTable::WithoutMagnet(TypeAniRun base) { return Turn(kMagnet, base, false); }
TypeAniRun HeroClipTable::WithSkis(TypeAniRun base) { return Turn(kSkis, base, true); }
TypeAniRun HeroClipTable::WithoutSkis(TypeAniRun base) { return Turn(kSkis, base, false); }

// Built from the flags because a flight base does not tell whether the board is on: runRocket is
// the same with or without it.
TypeAniRun HeroClipTable::Grounded(bool skis, bool magnet) {
    if (skis) return magnet ? T::runSkisMagnet : T::runSkis;
    return magnet ? T::runMagnet : T::runNormal;
}

// These three checks compare enum positions, so a marker inserted between the bounds joins the
// group. runBonus sits just after runJumper and stays outside.
bool HeroClipTable::IsRun(TypeAniRun marker) { return InRange(marker, T::runNormal, T::runJumper); }
bool HeroClipTable::IsJump(TypeAniRun marker) { return InRange(marker, T::jumpNormal, T::jumpSkisMagnetPower); }
// Spans two neighbouring groups, the jumps and then the falls, including the flight falls; nothing
// else may be placed between them.
bool HeroClipTable::IsJumpOrFall(TypeAniRun marker) { return InRange(marker, T::jumpNormal, T::fallJumper); }

}  // namespace kv
