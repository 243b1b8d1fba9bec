#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

class HeroController;

// The animation that is playing, and the running base animation to return to.
enum class TypeAniRun : int32_t {
    none, idleMenu,
    runNormal, runMagnet, runSkis, runSkisMagnet, runRocket, runRocketMagnet, runCable, runCableMagnet,
    runJumper, runBonus,
    jumpNormal, jumpPower, jumpMagnet, jumpMagnetPower, jumpSkis, jumpSkisPower, jumpSkisMagnet,
    jumpSkisMagnetPower,
    fallNormal, fallMagnet, fallSkis, fallSkisMagnet, fallRocket, fallCable, fallJumper,
    moveNormalLeft, moveMagnetLeft, moveSkisLeft, moveSkisMagnetLeft, moveRocketLeft, moveRocketMagnetLeft,
    moveCableLeft, moveCableMagnetLeft,
    moveNormalRight, moveMagnetRight, moveSkisRight, moveSkisMagnetRight, moveRocketRight,
    moveRocketMagnetRight, moveCableRight, moveCableMagnetRight,
    downNormal, downMagnet, downSkis, downSkisMagnet,
    callSkis,
    balloonUp, balloonDown, balloonDriver,
    seeSideLeft, seeSideRight,
    wallLeftSkis, wallRightSkis, wallLeftSkisMagnet, wallRightSkisMagnet,
    dieFront, dieBack, dieBackScene, dieCatch,
};

const char* ToString(TypeAniRun type);

// One clip to start: the marker it plays as (none: nothing to play), its wrap and speed factor.
struct HeroClipMove {
    TypeAniRun marker = TypeAniRun::none;
    bool loop = false;
    float speedMore = 1.0f;
};

// Which clip the hero plays for what, by the running base animation (plain, magnet, board,
// jetpack, hoverbike, trampoline and their mixes): every marker names one clip field of the
// hero, and the motions pick their marker from the base they start from.
class HeroClipTable {
public:
    // The clip field a marker plays: one clip, or a list to draw one from at random.
    struct Clips {
        const std::string* one = nullptr;
        const std::vector<std::string>* many = nullptr;
    };
    static Clips Of(const HeroController& hero, TypeAniRun marker);

    // Motions started from a base; none where the base has no clip for it.
    static HeroClipMove Side(TypeAniRun base, bool left);
    static HeroClipMove Jump(TypeAniRun base, bool power);
    static HeroClipMove Down(TypeAniRun base);
    static HeroClipMove Fall(TypeAniRun base);        // off a ledge, on foot or on the board
    static HeroClipMove FlightFall(TypeAniRun base);  // a flight's end
    static HeroClipMove WallRide(bool left, bool magnet);

    // The base a power-up's start or end turns a base into; other bases stay as they are.
    static TypeAniRun WithMagnet(TypeAniRun base);
    static TypeAniRun WithoutMagnet(TypeAniRun base);
    static TypeAniRun WithSkis(TypeAniRun base);
    static TypeAniRun WithoutSkis(TypeAniRun base);
    // The base on foot after a flight.
    static TypeAniRun Grounded(bool skis, bool magnet);

    static bool IsRun(TypeAniRun marker);         // a running base, the bonus road's excepted
    static bool IsJump(TypeAniRun marker);
    static bool IsJumpOrFall(TypeAniRun marker);  // returns to the run when its clip ends

    static constexpr float kSideSpeed = 0.75f;
    static constexpr float kJumpSpeed = 1.75f;
    static constexpr float kPowerJumpSpeed = 2.0f;
};

}  // namespace kv
