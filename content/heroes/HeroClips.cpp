/*
 * Authors the hero's animation clips in code, as timed sequences of whole-body poses. Small pose
 * functions turn a few parameters into a Pose, clip functions place those poses at times, and Make
 * has Key write each one to the animated bones. Many clip functions also run each pose through a
 * Maker as the last step, which is how one function yields both a plain and a magnet version.
 * BuildAll runs once, on the first AddTo, and later calls reuse its clips. AssignFields refers to
 * clips by name alone, so its strings have to equal those given in BuildAll.
 */
#include "content/heroes/HeroClips.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "run/HeroController.h"

namespace kv {

namespace {

// Clip times are in clip seconds: the hero plays its clips three times faster (numSpeedAni) and
// runs at up to 1.75, so a clip is authored two to five times longer than it shows.
struct Pose {
    // Written as the model's local position, so it replaces whatever offset the model had rather
    // than adding to it.
    Vector3 model{0.0f};      // whole-body offset
    Vector3 modelTurn{0.0f};  // whole-body turn (rolls, leans, spins)
    // Turns are Euler angles in degrees. For limbs a negative x swings forward, knees bend with
    // positive x and elbows with negative x.
    Vector3 torso{0.0f}, head{0.0f};
    // Sideways spread is z with mirrored signs: positive lifts the left arm outward, negative the
    // right. About 160 puts a hand overhead.
    Vector3 armL{0.0f}, armR{0.0f}, foreL{0.0f}, foreR{0.0f};
    Vector3 legL{0.0f}, legR{0.0f}, shinL{0.0f}, shinR{0.0f};
};

// Paths start below the object that holds the Animation and must match the rig's object names, so
// a bone renamed in the model has to be renamed here too. Hips appears in the paths but gets no
// keys of its own.
const char* const kModel = "Model";
// Height of the body above the track while riding: the board's underside clears the rails.
constexpr float kBoardHover = 0.28f;
const char* const kTorso = "Model/Hips/Torso";
const char* const kHead = "Model/Hips/Torso/Head";
const char* const kArmL = "Model/Hips/Torso/ArmLeft";
const char* const kArmR = "Model/Hips/Torso/ArmRight";
const char* const kForeL = "Model/Hips/Torso/ArmLeft/ForeArmLeft";
const char* const kForeR = "Model/Hips/Torso/ArmRight/ForeArmRight";
const char* const kLegL = "Model/Hips/LegLeft";
const char* const kLegR = "Model/Hips/LegRight";
const char* const kShinL = "Model/Hips/LegLeft/ShinLeft";
const char* const kShinR = "Model/Hips/LegRight/ShinRight";

// Writes all eleven bones even where the pose left them at zero. A field a pose doesn't set is
// therefore an explicit return to zero, and no bone keeps an angle from the previous key. Only the
// model gets a position; the other bones just turn.
void Key(AnimationClip& c, float t, const Pose& p) {
    c.Position(kModel, t, p.model).EulerAngles(kModel, t, p.modelTurn);
    c.EulerAngles(kTorso, t, p.torso).EulerAngles(kHead, t, p.head);
    c.EulerAngles(kArmL, t, p.armL).EulerAngles(kArmR, t, p.armR);
    c.EulerAngles(kForeL, t, p.foreL).EulerAngles(kForeR, t, p.foreR);
    c.EulerAngles(kLegL, t, p.legL).EulerAngles(kLegR, t, p.legR);
    c.EulerAngles(kShinL, t, p.shinL).EulerAngles(kShinR, t, p.shinR);
}

// Keys are given in ascending time, and the last one sets how long the clip is. A looping clip has
// to end on the pose it began with, or it jumps at the seam.
std::shared_ptr<AnimationClip> Make(const std::string& name, WrapMode mode, const std::vector<std::pair<float, Pose>>& keys) {
    auto clip = std::make_shared<AnimationClip>(name);
    for (const char* path : {kModel, kTorso, kHead, kArmL, kArmR, kForeL, kForeR, kLegL, kLegR, kShinL, kShinR})
        clip->Interpolation(path, KeyInterpolation::Smooth);
    for (const auto& [t, p] : keys) Key(*clip, t, p);
    clip->SetWrapMode(mode);
    return clip;
}

// --- Poses --------------------------------------------------------------------------------------

// One stride of the run; `side` +1 is the left leg forward. `lean` tips the body into the run.
Pose Stride(float side, float lean, float armLift) {
    Pose p;
    // A positive lean tips the torso forward; the air run passes -5 to tip it slightly back.
    p.torso = {lean, 0.0f, 0.0f};
    p.legL = {-45.0f * side, 0, 0};
    p.legR = {45.0f * side, 0, 0};
    // The knees look only at the sign of `side`: the leading leg is nearly straight at 20 and the
    // trailing one folded at 75, however long the stride.
    p.shinL = {side > 0 ? 20.0f : 75.0f, 0, 0};
    p.shinR = {side > 0 ? 75.0f : 20.0f, 0, 0};
    // Each arm swings against the leg on its own side, and armLift then raises both forward. With
    // side 1.4 and armLift 30 the left arm is at 70 - 30 = 40 and the right at -70 - 30 = -100.
    p.armL = {50.0f * side - armLift, 0, 8};
    p.armR = {-50.0f * side - armLift, 0, -8};
    p.foreL = p.foreR = {-70.0f, 0, 0};
    return p;
}

// The moment between two strides, when the legs pass each other. Stride(0) brings the thighs
// together, but since 0 is not above 0 it would leave the knees uneven at 75 and 20, so both are
// set to 60 here. `bob` lifts the whole body.
Pose Passing(float lean, float bob, float armLift) {
    Pose p = Stride(0.0f, lean, armLift);
    p.model = {0, bob, 0};
    p.shinL = p.shinR = {60.0f, 0, 0};
    return p;
}

// Arms forward as if holding the magnet out in front.
Pose WithMagnet(Pose p) {
    // Replaces the right arm only, so the left keeps its swing. The pose arrives by value, so the
    // caller's copy is unchanged.
    p.armR = {-80.0f, 0, -5};
    p.foreR = {-10.0f, 0, 0};
    return p;
}

// Riding the board: knees bent, side stance, arms out for balance.
Pose Board(float sway, float crouch) {
    Pose p;
    // The board hangs from the body, so the body rides above the track by the board's hover.
    p.model = {0, kBoardHover - 0.3f * crouch, 0};
    // The 25 degree yaw sets the side stance, and the torso turns back 15 so the chest faces
    // nearer to the direction of travel.
    p.modelTurn = {0, 25.0f, sway};
    // Crouch bends torso, hips and knees together while the body sinks. At 0.55, the deepest used,
    // the torso is at 37, the thighs at -57, the knees at 93 and the body at 0.28 - 0.165 = 0.115.
    p.torso = {15.0f + crouch * 40.0f, -15.0f, 0};
    p.legL = {-35.0f - crouch * 40.0f, 0, -8};
    p.legR = {-35.0f - crouch * 40.0f, 0, 8};
    p.shinL = p.shinR = {60.0f + crouch * 60.0f, 0, 0};
    // Sway is added to both arms with the same sign, so one rises as the other drops. A sway of 22
    // gives 77 on the left and -33 on the right.
    p.armL = {-20.0f, 0, 55.0f + sway};
    p.armR = {-20.0f, 0, -55.0f + sway};
    p.foreL = p.foreR = {-25.0f, 0, 0};
    return p;
}

// Flying with the jetpack: body tipped forward, legs trailing.
Pose Flight(float flutter) {
    Pose p;
    // The head turns back up by 30 against the forward pitch of body and torso, so the hero still
    // looks ahead.
    p.modelTurn = {35.0f, 0, 0};
    p.torso = {10.0f, 0, 0};
    p.head = {-30.0f, 0, 0};
    p.legL = {15.0f + flutter, 0, -5};
    p.legR = {15.0f - flutter, 0, 5};
    p.shinL = p.shinR = {25.0f, 0, 0};
    p.armL = {20.0f, 0, 35};
    p.armR = {20.0f, 0, -35};
    return p;
}

// Seated on the hoverbike, hands on the bars.
Pose Seated(float bounce) {
    Pose p;
    // Lowers the body onto the seat; the thighs then reach forward at -80 and the knees bend back
    // by the same 80, leaving the shins about upright relative to the body.
    p.model = {0, -0.25f + bounce, 0};
    p.torso = {20.0f, 0, 0};
    p.legL = {-80.0f, 0, -10};
    p.legR = {-80.0f, 0, 10};
    p.shinL = p.shinR = {80.0f, 0, 0};
    p.armL = {-65.0f, 0, 10};
    p.armR = {-65.0f, 0, -10};
    p.foreL = p.foreR = {-20.0f, 0, 0};
    return p;
}

// Folding the legs does not move the body by itself, so the caller picks the height: -0.3 brings
// the curled body down to start a roll, 0.25 lifts it at the top of a jump.
Pose Tuck(float height) {
    Pose p;
    p.model = {0, height, 0};
    p.torso = {25.0f, 0, 0};
    p.legL = p.legR = {-90.0f, 0, 0};
    p.shinL = p.shinR = {110.0f, 0, 0};
    p.armL = {-60.0f, 0, 20};
    p.armR = {-60.0f, 0, -20};
    p.foreL = p.foreR = {-60.0f, 0, 0};
    return p;
}

// Arms flung up and legs split fore and aft, with `height` as the body's offset, as in Tuck.
Pose Spread(float height) {
    Pose p;
    p.model = {0, height, 0};
    p.torso = {-10.0f, 0, 0};
    p.head = {-15.0f, 0, 0};
    p.legL = {-40.0f, 0, -15};
    p.legR = {30.0f, 0, 15};
    p.shinL = {30.0f, 0, 0};
    p.shinR = {70.0f, 0, 0};
    p.armL = {-20.0f, 0, 150};
    p.armR = {-20.0f, 0, -150};
    return p;
}

// Tucked into a ball and turned about the ball's centre rather than the feet, so the roll
// stays above the track.
Pose Ball(float turn) {
    constexpr float kCentre = 0.9f;  // height of the tucked body's centre above the model's feet
    const float a = turn * Mathf::Deg2Rad;
    Pose p = Tuck(-0.45f);
    // The turn pivots on the feet, so this offset cancels the circle the centre would otherwise
    // travel. At 90 degrees it adds 0.9 up and 0.9 back, at 180 it adds 1.8 up. With the tuck's
    // -0.45 the centre stays 0.45 above the track at every key.
    p.model += Vector3(0.0f, kCentre * (1.0f - std::cos(a)), -kCentre * std::sin(a));
    p.modelTurn = {turn, 0, 0};
    return p;
}

// A sidestep pose, `side` -1 for left and 1 for right. `amount` scales the roll, the head turn and
// the arm spread, but not the 10 degree yaw.
Pose Lean(float side, float amount) {
    Pose p = Passing(10.0f, 0.0f, 0.0f);
    p.modelTurn = {0, -10.0f * side, 18.0f * side * amount};
    // The arm on the side being moved to opens fully and the other only three tenths as far.
    // Moving left at amount 1 gives 60 on the left and -39 on the right.
    p.armL = {-10.0f, 0, 30.0f + 30.0f * amount * (side < 0 ? 1.0f : 0.3f)};
    p.armR = {-10.0f, 0, -30.0f - 30.0f * amount * (side > 0 ? 1.0f : 0.3f)};
    p.head = {0, 15.0f * side * amount, 0};
    return p;
}

// `phase` runs from -1 to 1 and swings the arms against each other and the legs likewise, so
// alternating its sign makes the limbs thrash. Values near 0 give a calm spread, as used for
// landing.
Pose Flail(float phase) {
    Pose p;
    p.torso = {-10.0f, 0, 0};
    p.armL = {-30.0f + 40.0f * phase, 0, 120.0f};
    p.armR = {-30.0f - 40.0f * phase, 0, -120.0f};
    p.legL = {-30.0f * phase, 0, -10};
    p.legR = {30.0f * phase, 0, 10};
    p.shinL = p.shinR = {40.0f, 0, 0};
    return p;
}

// The neutral standing pose, with `breathe` from 0 to 1. Even at 0 it is not the all-zero pose:
// the arms hang 8 degrees out and the elbows bend by 10.
Pose Stand(float breathe) {
    Pose p;
    p.model = {0, breathe * 0.02f, 0};
    p.torso = {-2.0f * breathe, 0, 0};
    p.armL = {0, 0, 8.0f + 2.0f * breathe};
    p.armR = {0, 0, -8.0f - 2.0f * breathe};
    p.foreL = p.foreR = {-10.0f, 0, 0};
    return p;
}

// Flat on the back or the face. The pitch, the shift along z and the arms change sign with the
// side, while the legs keep the same angles.
Pose Lying(bool onBack) {
    Pose p;
    // The turn is about the feet: half the body's depth up keeps it on the track, not under it.
    p.model = {0, 0.16f, onBack ? -0.6f : 0.6f};
    p.modelTurn = {onBack ? -85.0f : 85.0f, 0, 0};
    p.armL = {onBack ? -160.0f : 160.0f, 0, 30};
    p.armR = {onBack ? -140.0f : 140.0f, 0, -30};
    p.legL = {-10.0f, 0, -10};
    p.legR = {15.0f, 0, 10};
    return p;
}

// Starts from Stand, so the slight elbow bend stays while the arms go overhead.
Pose HandsUp() {
    Pose p = Stand(0.0f);
    p.armL = {0, 0, 160};
    p.armR = {0, 0, -160};
    p.head = {-10.0f, 0, 0};
    return p;
}

// Arms overhead on the balloon. `swing` rolls the whole body and scissors the legs: at 6 they are
// at -21 and 16, at -6 at -9 and 4.
Pose Hanging(float swing) {
    Pose p;
    p.modelTurn = {0, 0, swing};
    p.armL = {0, 0, 165};
    p.armR = {0, 0, -165};
    p.legL = {-15.0f - swing, 0, 0};
    p.legR = {10.0f + swing, 0, 0};
    p.shinL = p.shinR = {20.0f, 0, 0};
    p.head = {-20.0f, 0, 0};
    return p;
}

// --- Clips --------------------------------------------------------------------------------------

using Maker = std::function<Pose(Pose)>;

// One cycle is two strides with a passing pose at each quarter, where the body is 0.12 higher than
// at the strides. At triple speed the 0.63 seconds show as 0.21.
std::shared_ptr<AnimationClip> RunCycle(const std::string& name, float lean, const Maker& dress) {
    const float h = 0.63f;
    return Make(name, WrapMode::Loop,
                {{0.0f, dress(Stride(1, lean, 0))}, {h * 0.25f, dress(Passing(lean, 0.12f, 0))},
                 {h * 0.5f, dress(Stride(-1, lean, 0))}, {h * 0.75f, dress(Passing(lean, 0.12f, 0))},
                 {h, dress(Stride(1, lean, 0))}});
}

// Rocks the rider from -4 to 4 degrees and back, sinking slightly on the far side.
std::shared_ptr<AnimationClip> BoardCycle(const std::string& name, const Maker& dress) {
    return Make(name, WrapMode::Loop,
                {{0.0f, dress(Board(-4, 0.0f))}, {0.6f, dress(Board(4, 0.1f))}, {1.2f, dress(Board(-4, 0.0f))}});
}

std::shared_ptr<AnimationClip> FlightCycle(const std::string& name, const Maker& dress) {
    return Make(name, WrapMode::Loop,
                {{0.0f, dress(Flight(-10))}, {0.5f, dress(Flight(10))}, {1.0f, dress(Flight(-10))}});
}

std::shared_ptr<AnimationClip> SeatedCycle(const std::string& name, const Maker& dress) {
    return Make(name, WrapMode::Loop,
                {{0.0f, dress(Seated(0.0f))}, {0.4f, dress(Seated(0.05f))}, {0.8f, dress(Seated(0.0f))}});
}

// Up, held, and down over one jump; `top` is the pose in the air.
std::shared_ptr<AnimationClip> JumpArc(const std::string& name, const Pose& top, const Maker& dress) {
    // The take-off starts from a passing pose lowered by 0.15 with the knees bent further, so the
    // body appears to push off.
    Pose crouch = Passing(10.0f, -0.15f, 0);
    crouch.shinL = crouch.shinR = {70.0f, 0, 0};
    crouch.legL = crouch.legR = {-35.0f, 0, 0};
    // A mild flail opens the arms for landing: at 0.2 the legs are only 6 degrees apart from
    // centre.
    Pose land = Flail(0.2f);
    return Make(name, WrapMode::Once,
                {{0.0f, dress(crouch)}, {0.6f, dress(top)}, {3.0f, dress(top)}, {4.4f, dress(land)}});
}

// The same jump timing on the board, crouched throughout. The magnet version loses the reaching
// right arm, because `dress` runs last and replaces it.
std::shared_ptr<AnimationClip> BoardJump(const std::string& name, const Maker& dress) {
    Pose grab = Board(0, 0.35f);
    grab.armR = {-70.0f, 0, -10};
    // Replaces the whole turn, swinging board and rider to 45 degrees from the usual 25.
    grab.modelTurn = {0, 45.0f, 0};
    return Make(name, WrapMode::Once,
                {{0.0f, dress(Board(0, 0.3f))}, {0.8f, dress(grab)}, {3.2f, dress(grab)}, {4.4f, dress(Board(0, 0.1f))}});
}

// Sneakers: legs keep running in the air.
std::shared_ptr<AnimationClip> AirRun(const std::string& name, const Maker& dress) {
    // No passing pose in between, so the legs scissor straight from one long stride to the other:
    // 1.4 puts the thighs at 63 degrees instead of 45.
    return Make(name, WrapMode::Loop,
                {{0.0f, dress(Stride(1.4f, -5, 30))}, {0.4f, dress(Stride(-1.4f, -5, 30))}, {0.8f, dress(Stride(1.4f, -5, 30))}});
}

// The ball is keyed every quarter turn because its offset follows a circle, and the offset matches
// the turn exactly only at the keys. With fewer keys the centre would cut across that circle.
std::shared_ptr<AnimationClip> Roll(const std::string& name, const Maker& dress) {
    Pose start = Tuck(-0.3f);
    Pose stand = Passing(10.0f, 0.0f, 0.0f);
    return Make(name, WrapMode::Once,
                {{0.0f, dress(start)}, {0.25f, dress(Ball(0))}, {0.475f, dress(Ball(90))}, {0.7f, dress(Ball(180))},
                 {0.925f, dress(Ball(270))}, {1.15f, dress(Ball(359))},
                 {1.4f, dress(Tuck(-0.3f))}, {1.65f, dress(stand)}});
}

// Ducks by crouching instead of rolling, held from 0.3 to 1.3. It ends at 1.65, the same length as
// Roll.
std::shared_ptr<AnimationClip> BoardDuck(const std::string& name, const Maker& dress) {
    return Make(name, WrapMode::Once,
                {{0.0f, dress(Board(0, 0.2f))}, {0.3f, dress(Board(0, 0.55f))}, {1.3f, dress(Board(0, 0.55f))},
                 {1.65f, dress(Board(0, 0.0f))}});
}

// Begins already leaning at 0.3, so the move reads from its first frame, then ends in the passing
// pose at 0.56. The other lane-change clips use the same times.
std::shared_ptr<AnimationClip> SideStep(const std::string& name, float side, const Maker& dress) {
    return Make(name, WrapMode::Once,
                {{0.0f, dress(Lean(side, 0.3f))}, {0.2f, dress(Lean(side, 1.0f))}, {0.56f, dress(Passing(10, 0, 0))}});
}

// Leans with the board's own sway, so the arms tilt along with the body.
std::shared_ptr<AnimationClip> BoardCarve(const std::string& name, float side, const Maker& dress) {
    Pose carve = Board(22.0f * side, 0.2f);
    return Make(name, WrapMode::Once,
                {{0.0f, dress(Board(0, 0.1f))}, {0.2f, dress(carve)}, {0.56f, dress(Board(0, 0.0f))}});
}

std::shared_ptr<AnimationClip> FlightBank(const std::string& name, float side, const Maker& dress) {
    Pose bank = Flight(0);
    // Sets the roll alone and so keeps the forward pitch from Flight.
    bank.modelTurn.z = 30.0f * side;
    return Make(name, WrapMode::Once, {{0.0f, dress(Flight(0))}, {0.2f, dress(bank)}, {0.56f, dress(Flight(0))}});
}

std::shared_ptr<AnimationClip> SeatedBank(const std::string& name, float side, const Maker& dress) {
    Pose bank = Seated(0);
    bank.modelTurn.z = 20.0f * side;
    // The torso leans on top of the body's roll, so the rider tips further than the 20 degrees of
    // the whole model.
    bank.torso.z = 10.0f * side;
    return Make(name, WrapMode::Once, {{0.0f, dress(Seated(0))}, {0.2f, dress(bank)}, {0.56f, dress(Seated(0))}});
}

std::shared_ptr<AnimationClip> WallRide(const std::string& name, float side, const Maker& dress) {
    Pose ride = Board(35.0f * side, 0.35f);
    // The body rolls opposite to the sway given to Board, while the arms keep the angles that sway
    // produced. On the right that is a roll of -40 with the arms at 90 and -20.
    ride.modelTurn.z = -40.0f * side;
    return Make(name, WrapMode::Once, {{0.0f, dress(Board(0, 0.2f))}, {0.4f, dress(ride)}, {2.4f, dress(ride)}});
}

// Swings the limbs from one extreme to the other and back, then settles near the middle.
std::shared_ptr<AnimationClip> Fall(const std::string& name, const Maker& dress) {
    return Make(name, WrapMode::Once,
                {{0.0f, dress(Flail(-1))}, {0.4f, dress(Flail(1))}, {0.8f, dress(Flail(-1))}, {1.2f, dress(Flail(0.3f))}});
}

// `onBack` picks the way the body tips, and half of `spin` is reached at the hit: 180 gives 90
// there and 180 on the ground. The last two keys are equal, so the body lies still from 1.4 to
// 3.0. No Maker is taken, so these clips have no magnet version.
std::shared_ptr<AnimationClip> MakeDie(const std::string& name, bool onBack, float spin) {
    Pose hit = Flail(1);
    hit.modelTurn = {onBack ? -25.0f : 25.0f, spin * 0.5f, 0};
    Pose down = Lying(onBack);
    down.modelTurn.y = spin;
    return Make(name, WrapMode::Once, {{0.0f, Stand(0)}, {0.4f, hit}, {1.4f, down}, {3.0f, down}});
}

// Raises the hands first, then drops to one knee: the left thigh reaches forward with the foot
// under the knee, while the right shin folds back.
std::shared_ptr<AnimationClip> Caught() {
    Pose kneel = HandsUp();
    kneel.model = {0, -0.45f, 0};
    kneel.legL = {-90.0f, 0, 0};
    kneel.shinL = {90.0f, 0, 0};
    kneel.shinR = {100.0f, 0, 0};
    return Make("dieCatch", WrapMode::Once, {{0.0f, Stand(0)}, {0.6f, HandsUp()}, {1.6f, kneel}, {3.0f, kneel}});
}

// The head sits under the torso in the rig, so its 70 degrees add to the torso's 30 and the hero
// looks about 100 degrees round, behind the shoulder.
std::shared_ptr<AnimationClip> LookAround(const std::string& name, float side) {
    Pose look = Passing(5.0f, 0.0f, 0.0f);
    look.head = {0, 70.0f * side, 0};
    look.torso = {5.0f, 30.0f * side, 0};
    return Make(name, WrapMode::Once,
                {{0.0f, Passing(10, 0, 0)}, {0.6f, look}, {1.6f, look}, {2.4f, Passing(10, 0, 0)}});
}

std::vector<std::shared_ptr<AnimationClip>> BuildAll() {
    const Maker plain = [](Pose p) { return p; };
    // Applied after the pose is complete, so it overrides the right arm in whatever pose a clip
    // function made.
    const Maker magnet = [](Pose p) { return WithMagnet(p); };
    // A name added here plays through the hero's fields only once AssignFields uses the same
    // string. Falls from a ride open on the pose of that ride, for instance runJumper ends on
    // Spread(0.2) and fallJumper starts there, so the change between them does not jump.
    std::vector<std::shared_ptr<AnimationClip>> all = {
        RunCycle("runNormal", 12.0f, plain), RunCycle("runMagnet", 12.0f, magnet),
        RunCycle("runBonus", 22.0f, plain), BoardCycle("runSkis", plain), BoardCycle("runSkisMagnet", magnet),
        FlightCycle("runRocket", plain), FlightCycle("runRocketMagnet", magnet), SeatedCycle("runCable", plain),
        SeatedCycle("runCableMagnet", magnet),
        Make("runJumper", WrapMode::Once, {{0.0f, Tuck(0.0f)}, {0.8f, Spread(0.2f)}, {2.5f, Spread(0.2f)}}),
        JumpArc("jumpNormalA", Tuck(0.25f), plain), JumpArc("jumpNormalB", Spread(0.1f), plain),
        JumpArc("jumpMagnet", Tuck(0.25f), magnet), AirRun("jumpPower", plain), AirRun("jumpMagnetPower", magnet),
        BoardJump("jumpSkis", plain), BoardJump("jumpSkisMagnet", magnet), BoardJump("jumpSkisPower", plain),
        BoardJump("jumpSkisMagnetPower", magnet),
        Roll("downNormal", plain), Roll("downMagnet", magnet), BoardDuck("downSkis", plain),
        BoardDuck("downSkisMagnet", magnet),
        SideStep("moveNormalLeft", -1, plain), SideStep("moveNormalRight", 1, plain),
        SideStep("moveMagnetLeft", -1, magnet), SideStep("moveMagnetRight", 1, magnet),
        BoardCarve("moveSkisLeft", -1, plain), BoardCarve("moveSkisRight", 1, plain),
        BoardCarve("moveSkisMagnetLeft", -1, magnet), BoardCarve("moveSkisMagnetRight", 1, magnet),
        FlightBank("moveRocketLeft", -1, plain), FlightBank("moveRocketRight", 1, plain),
        FlightBank("moveRocketMagnetLeft", -1, magnet), FlightBank("moveRocketMagnetRight", 1, magnet),
        SeatedBank("moveCableLeft", -1, plain), SeatedBank("moveCableRight", 1, plain),
        SeatedBank("moveCableMagnetLeft", -1, magnet), SeatedBank("moveCableMagnetRight", 1, magnet),
        WallRide("wallLeftSkis", -1, plain), WallRide("wallRightSkis", 1, plain),
        WallRide("wallLeftSkisMagnet", -1, magnet), WallRide("wallRightSkisMagnet", 1, magnet),
        Fall("fallNormal", plain), Fall("fallMagnet", magnet),
        Make("fallSkis", WrapMode::Once, {{0.0f, Board(-10, 0.0f)}, {0.6f, Board(10, 0.1f)}, {1.2f, Board(0, 0.2f)}}),
        Make("fallSkisMagnet", WrapMode::Once,
             {{0.0f, WithMagnet(Board(-10, 0.0f))}, {0.6f, WithMagnet(Board(10, 0.1f))}, {1.2f, WithMagnet(Board(0, 0.2f))}}),
        Make("fallRocket", WrapMode::Once, {{0.0f, Flight(0)}, {0.6f, Flail(1)}, {1.2f, Flail(-0.5f)}}),
        Make("fallCable", WrapMode::Once, {{0.0f, Seated(0)}, {0.6f, Flail(1)}, {1.2f, Flail(-0.5f)}}),
        Make("fallJumper", WrapMode::Once, {{0.0f, Spread(0.2f)}, {0.6f, Flail(1)}, {1.2f, Flail(-0.5f)}}),
        MakeDie("dieFront", true, 0.0f), MakeDie("dieBack", false, 0.0f), MakeDie("dieBackScene", true, 180.0f),
        Caught(),
        Make("balloonUp", WrapMode::Once, {{0.0f, Stand(0)}, {0.6f, Hanging(0)}, {1.5f, Hanging(5)}}),
        Make("balloonDriver", WrapMode::Loop, {{0.0f, Hanging(-6)}, {1.0f, Hanging(6)}, {2.0f, Hanging(-6)}}),
        Make("balloonDown", WrapMode::Once, {{0.0f, Hanging(0)}, {0.8f, Tuck(-0.2f)}, {1.5f, Passing(10, 0, 0)}}),
        LookAround("seeSideLeft", -1), LookAround("seeSideRight", 1),
        Make("callSkis", WrapMode::Once, {{0.0f, Passing(10, 0, 0)}, {0.5f, Tuck(0.5f)}, {1.5f, Board(0, 0.1f)}}),
        Make("idleMenu", WrapMode::Loop, {{0.0f, Stand(0)}, {1.25f, Stand(1)}, {2.5f, Stand(0)}}),
    };
    // The wave keeps the upper arm raised and rocks only the forearm, between -20 and 30 degrees.
    Pose wave = Stand(0);
    wave.armR = {0, 0, -150};
    wave.foreR = {0, 0, -20};
    Pose waveBack = wave;
    waveBack.foreR = {0, 0, 30};
    all.push_back(Make("actionMenu", WrapMode::Once,
                       {{0.0f, Stand(0)}, {0.3f, wave}, {0.6f, waveBack}, {0.9f, wave}, {1.2f, waveBack}, {1.6f, Stand(0)}}));
    // Hands brought up to the head with bent elbows and the face lowered; the second pose only
    // turns the head, for a single shake.
    Pose ohNo = Stand(0);
    ohNo.armL = {-40.0f, 0, 150};
    ohNo.armR = {-40.0f, 0, -150};
    ohNo.foreL = ohNo.foreR = {-60.0f, 0, 0};
    ohNo.head = {15.0f, 0, 0};
    Pose ohNoShake = ohNo;
    ohNoShake.head = {15.0f, 20.0f, 0};
    all.push_back(Make("ohNoMenu", WrapMode::Once,
                       {{0.0f, Stand(0)}, {0.3f, ohNo}, {0.6f, ohNoShake}, {0.9f, ohNo}, {1.5f, ohNo}}));
    return all;
}

}  // namespace

// The static list is built on the first call, and later heroes are handed the same clip pointers.
// A change to a clip object would therefore concern every hero holding it.
void HeroClips::AddTo(Animation* animation) {
    static const std::vector<std::shared_ptr<AnimationClip>> clips = BuildAll();
    for (const auto& clip : clips) animation->AddClip(clip);
}

// Stores names only, so it neither builds clips nor needs AddTo to have run first. Playing them
// needs both on the same hero.
void HeroClips::AssignFields(HeroController* h) {
    h->aniRunNormal = "runNormal";
    h->aniRunMagnet = "runMagnet";
    h->aniRunSkis = "runSkis";
    h->aniRunSkisMagnet = "runSkisMagnet";
    h->aniRunRocket = "runRocket";
    h->aniRunRocketMagnet = "runRocketMagnet";
    h->aniRunJumper = "runJumper";
    h->aniRunCable = "runCable";
    h->aniRunCableMagnet = "runCableMagnet";
    h->aniRunBonus = "runBonus";
    // The braced fields take a list of names; the plain jump is the one with two entries.
    h->aniJumpNormal = {"jumpNormalA", "jumpNormalB"};
    h->aniJumpMagnet = {"jumpMagnet"};
    h->aniJumpPower = {"jumpPower"};
    h->aniJumpMagnetPower = {"jumpMagnetPower"};
    h->aniJumpSkis = {"jumpSkis"};
    h->aniJumpSkisMagnet = {"jumpSkisMagnet"};
    h->aniJumpSkisPower = {"jumpSkisPower"};
    h->aniJumpSkisMagnetPower = {"jumpSkisMagnetPower"};
    h->aniDownNormal = {"downNormal"};
    h->aniDownMagnet = {"downMagnet"};
    h->aniDownSkis = {"downSkis"};
    h->aniDownSkisMagnet = {"downSkisMagnet"};
    h->aniLeftNormal = "moveNormalLeft";
    h->aniRightNormal = "moveNormalRight";
    h->aniLeftMagnet = "moveMagnetLeft";
    h->aniRightMagnet = "moveMagnetRight";
    h->aniLeftSkis = "moveSkisLeft";
    h->aniRightSkis = "moveSkisRight";
    h->aniLeftSkisMagnet = "moveSkisMagnetLeft";
    h->aniRightSkisMagnet = "moveSkisMagnetRight";
    h->aniLeftRocket = "moveRocketLeft";
    h->aniRightRocket = "moveRocketRight";
    h->aniLeftRocketMagnet = "moveRocketMagnetLeft";
    h->aniRightRocketMagnet = "moveRocketMagnetRight";
    h->aniLeftCable = {"moveCableLeft"};
    h->aniRightCable = {"moveCableRight"};
    h->aniLeftCableMagnet = {"moveCableMagnetLeft"};
    h->aniRightCableMagnet = {"moveCableMagnetRight"};
    h->aniLeftSkisWall = "wallLeftSkis";
    h->aniRightSkisWall = "wallRightSkis";
    h->aniLeftSkisWallMagnet = "wallLeftSkisMagnet";
    h->aniRightSkisWallMagnet = "wallRightSkisMagnet";
    h->aniFallNormal = "fallNormal";
    h->aniFallMagnet = "fallMagnet";
    h->aniFallSkis = "fallSkis";
    h->aniFallSkisMagnet = "fallSkisMagnet";
    h->aniFallRocket = "fallRocket";
    h->aniFallJumper = "fallJumper";
    h->aniFallCable = "fallCable";
    h->aniDieFront = "dieFront";
    h->aniDieBack = "dieBack";
    h->aniDieBackScene = "dieBackScene";
    h->aniDieCatch = "dieCatch";
    h->aniMoveUp = "balloonUp";
    h->aniMoveDown = "balloonDown";
    h->aniDriver = "balloonDriver";
    h->aniIdleMenu = "idleMenu";
    h->aniActionMenu = "actionMenu";
    h->aniOhNoMenu = "ohNoMenu";
    h->aniSideLeft = "seeSideLeft";
    h->aniSideRight = "seeSideRight";
    h->aniCallSkis = "callSkis";
}

}  // namespace kv
