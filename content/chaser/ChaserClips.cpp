/*
 * Builds the keyframe clips for the police figure and for the light bar of its car. A body clip
 * starts in Smooth, which creates it and sets the interpolation of the seven joint paths, and then
 * receives whole poses through Key. Lights goes its own way and keys the scale of two lamps. The
 * paths must match the object names that ChaserModels creates. Each call builds a new clip.
 */
#include "content/chaser/ChaserClips.h"

#include <tuple>
#include <utility>

namespace kv {

namespace {

constexpr const char* kRoot = "Police";
constexpr const char* kTorso = "Police/Torso";
constexpr const char* kHead = "Police/Torso/Head";
constexpr const char* kArmL = "Police/Torso/ArmL";
constexpr const char* kArmR = "Police/Torso/ArmR";
constexpr const char* kLegL = "Police/LegL";
constexpr const char* kLegR = "Police/LegR";
// Equals the resting height of the Police object in ChaserModels. Key overwrites that position, so
// the two values have to change together or the feet leave the ground.
constexpr float kHipHeight = 0.95f;

// A whole-body key: every clip writes every joint, so no clip inherits a limb from the one before.
// Angles in degrees; +x swings a limb backwards and leans the torso forwards.
struct Pose {
    // Joints that a clip does not mention go to zero angles, which is the upright stance with
    // hanging limbs.
    Vector3 legL{0.0f}, legR{0.0f}, armL{0.0f}, armR{0.0f}, torso{0.0f}, head{0.0f};
    float hips = kHipHeight;
};

// Sideways and forward offsets are written as zero, so a clip only raises or lowers the figure and
// travel has to come from the object above it.
void Key(AnimationClip& clip, float time, const Pose& p) {
    clip.Position(kRoot, time, {0.0f, p.hips, 0.0f})
        .EulerAngles(kTorso, time, p.torso)
        .EulerAngles(kHead, time, p.head)
        .EulerAngles(kArmL, time, p.armL)
        .EulerAngles(kArmR, time, p.armR)
        .EulerAngles(kLegL, time, p.legL)
        .EulerAngles(kLegR, time, p.legR);
}

std::shared_ptr<AnimationClip> Smooth(const char* name, WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>(name);
    // The same seven paths that Key writes; a joint added there belongs here too, or it would not
    // get the smooth interpolation.
    for (const char* path : {kRoot, kTorso, kHead, kArmL, kArmR, kLegL, kLegR})
        clip->Interpolation(path, KeyInterpolation::Smooth);
    clip->SetWrapMode(mode);
    return clip;
}

// One stride of the run: legs and the opposite arms swing, the hips bob twice.
Pose Stride(float swing, float hips) {
    Pose p;
    // Swing 1 turns the left leg 38 degrees back and the left arm 45 degrees forward, with the
    // right side mirrored. Swing 0 is the passing pose, which still leans the torso by 14 degrees.
    p.legL = {swing * 38.0f, 0, 0};
    p.legR = {-swing * 38.0f, 0, 0};
    p.armL = {-swing * 45.0f, 0, -6.0f};
    p.armR = {swing * 45.0f, 0, 6.0f};
    p.torso = {14.0f, 0, 0};
    p.hips = hips;
    return p;
}

}  // namespace

// The key at 0.6 s repeats the one at 0 s, so the loop closes without a jump. The hips peak in the
// two passing poses, at 0.15 s and 0.45 s.
std::shared_ptr<AnimationClip> ChaserClips::Run() {
    auto clip = Smooth(kRun, WrapMode::Loop);
    Key(*clip, 0.0f, Stride(1.0f, kHipHeight));
    Key(*clip, 0.15f, Stride(0.0f, kHipHeight + 0.07f));
    Key(*clip, 0.3f, Stride(-1.0f, kHipHeight));
    Key(*clip, 0.45f, Stride(0.0f, kHipHeight + 0.07f));
    Key(*clip, 0.6f, Stride(1.0f, kHipHeight));
    return clip;
}

// Starts and ends in the passing pose of the run. The hips stay at their resting height, so the
// clip itself adds no jump height.
std::shared_ptr<AnimationClip> ChaserClips::Jump() {
    auto clip = Smooth(kJump, WrapMode::Once);
    Pose tuck;
    tuck.legL = {-55.0f, 0, 0};
    tuck.legR = {-20.0f, 0, 0};
    tuck.armL = {-140.0f, 0, -15.0f};
    tuck.armR = {-140.0f, 0, 15.0f};
    tuck.torso = {6.0f, 0, 0};
    Key(*clip, 0.0f, Stride(0.0f, kHipHeight));
    Key(*clip, 0.2f, tuck);
    Key(*clip, 0.5f, tuck);
    Key(*clip, 0.7f, Stride(0.0f, kHipHeight));
    return clip;
}

std::shared_ptr<AnimationClip> ChaserClips::Fall() {
    auto clip = Smooth(kFall, WrapMode::Once);
    Pose flail;
    flail.armL = {-30.0f, 0, -70.0f};
    flail.armR = {-30.0f, 0, 70.0f};
    flail.legL = {-25.0f, 0, 0};
    flail.legR = {10.0f, 0, 0};
    flail.torso = {-10.0f, 0, 0};
    // Taken from Stride for its lowered hips, 0.95 - 0.18 = 0.77; the torso, arm and leg angles
    // are all replaced below.
    Pose land = Stride(0.0f, kHipHeight - 0.18f);
    land.torso = {32.0f, 0, 0};
    land.legL = land.legR = {-30.0f, 0, 0};
    land.armL = {-20.0f, 0, -25.0f};
    land.armR = {-20.0f, 0, 25.0f};
    Key(*clip, 0.0f, Stride(0.0f, kHipHeight));
    Key(*clip, 0.2f, flail);
    Key(*clip, 0.38f, land);
    Key(*clip, 0.5f, Stride(0.0f, kHipHeight));
    return clip;
}

// Standing over a crashed hero: hands on the hips, shaking the head.
std::shared_ptr<AnimationClip> ChaserClips::Stan() {
    auto clip = Smooth(kStan, WrapMode::Once);
    Pose stand;
    stand.armL = {10.0f, 0, -28.0f};
    stand.armR = {10.0f, 0, 28.0f};
    for (const auto& [t, turn] : {std::pair{0.0f, 0.0f}, {0.4f, 22.0f}, {0.7f, -22.0f}, {1.0f, 22.0f}, {1.5f, 0.0f}}) {
        // The first key is the passing pose of the run, so the stance is entered from there over
        // 0.4 s. The exact comparison works because t comes straight from the list above.
        Pose p = t == 0.0f ? Stride(0.0f, kHipHeight) : stand;
        p.head = {8.0f, turn, 0};
        Key(*clip, t, p);
    }
    return clip;
}

// The arrest: a lunge with both hands out, then holding on.
std::shared_ptr<AnimationClip> ChaserClips::Attack() {
    auto clip = Smooth(kAttack, WrapMode::Once);
    Pose lunge;
    lunge.torso = {38.0f, 0, 0};
    lunge.armL = {-95.0f, 0, 8.0f};
    lunge.armR = {-95.0f, 0, -8.0f};
    lunge.legL = {-40.0f, 0, 0};
    lunge.legR = {30.0f, 0, 0};
    lunge.hips = kHipHeight - 0.15f;
    // Copying the lunge keeps its leg angles, so just the torso, arms and hips ease back between
    // 0.8 s and 1.2 s. Unlike Jump and Fall, the clip does not end in the running pose.
    Pose hold = lunge;
    hold.torso = {20.0f, 0, 0};
    hold.armL = {-75.0f, 0, 12.0f};
    hold.armR = {-75.0f, 0, -12.0f};
    hold.hips = kHipHeight - 0.05f;
    Key(*clip, 0.0f, Stride(0.0f, kHipHeight));
    Key(*clip, 0.3f, lunge);
    Key(*clip, 0.8f, lunge);
    Key(*clip, 1.2f, hold);
    return clip;
}

// Waiting at the start line: breathing, looking about, tapping the baton.
std::shared_ptr<AnimationClip> ChaserClips::Idle() {
    auto clip = Smooth(kIdle, WrapMode::Loop);
    for (const auto& [t, look, breath] :
         {std::tuple{0.0f, 0.0f, 0.0f}, {0.5f, 25.0f, 0.012f}, {1.0f, 0.0f, 0.0f}, {1.5f, -25.0f, 0.012f},
          {2.0f, 0.0f, 0.0f}}) {
        Pose p;
        p.head = {0, look, 0};
        p.armL = {4.0f, 0, -6.0f};
        // The breath value also drives the baton arm: 0.012 * 1000 adds 12 degrees, moving it from
        // -25 to -37 at 0.5 s and 1.5 s.
        p.armR = {-25.0f - breath * 1000.0f, 0, 8.0f};
        p.hips = kHipHeight + breath;
        Key(*clip, t, p);
    }
    return clip;
}

// Red and blue halves of the light bar take turns.
std::shared_ptr<AnimationClip> ChaserClips::Lights() {
    auto clip = std::make_shared<AnimationClip>(kLights);
    // A hidden lamp keeps a hundredth of its size, because a scale of zero would make its matrix
    // impossible to invert.
    const Vector3 on{1.0f}, off{0.01f};
    // Each state is keyed at both ends, so a lamp holds for 0.28 s and changes over within 0.02 s.
    // The last key equals the first for the loop.
    for (const auto& [t, redOn] : {std::pair{0.0f, true}, {0.28f, true}, {0.3f, false}, {0.58f, false}, {0.6f, true}}) {
        clip->Scale("LightRed", t, redOn ? on : off);
        clip->Scale("LightBlue", t, redOn ? off : on);
    }
    clip->SetWrapMode(WrapMode::Loop);
    return clip;
}

}  // namespace kv
