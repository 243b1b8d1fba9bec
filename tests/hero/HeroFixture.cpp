/*
 * Builds a small world around one hero, starts a run in it and takes it down after the test. SetUp
 * resets the global state first, then creates the engine and its systems, then the floor and the
 * hero, and steps frames last. The engine, physics and animation are owned by the fixture, while
 * `hero` is a plain pointer to a component of the object that AddHero creates.
 */
#include "tests/hero/HeroFixture.h"

#include "platform/anim/Animation.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PreferenceStore.h"
#include "state/Modules.h"
#include "state/SaveLoadData.h"

namespace kv::test {

namespace {

// The last key repeats the first, so a looping clip joins without a jump. A length of 0.6 puts the
// keys at 0, 0.3 and 0.6 s.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->Position("Body", 0.0f, {0, 1, 0}).Position("Body", length * 0.5f, {0, 1.2f, 0}).Position("Body", length, {0, 1, 0});
    clip->SetWrapMode(mode);
    return clip;
}

}  // namespace

void HeroFixture::SetUp() {
    OpenWorld(11);
    // The floor reaches x = -30 and 30, far past the lanes, so a hero leaving the track sideways
    // still has ground below it.
    AddFloor({0, -0.5f, 0}, {60, 1, 200});
    AddHero();
    StartRun(10);
}

void HeroFixture::OpenWorld(uint64_t seed) {
    Debug::SetEcho(false);
    Time::Reset();
    Modules::ResetToDefaults();
    SaveLoadData::ResetKey();
    PreferenceStore::OpenShared(folder.path());
    // Set after ResetToDefaults, so the reset cannot replace it.
    Modules::gameGuide = "NO";
    engine = std::make_unique<Engine>(EngineConfig{true, seed});
    physics = std::make_unique<PhysicsWorld>();
    animation = std::make_unique<AnimationSystem>();
}

void HeroFixture::AddFloor(const Vector3& centre, const Vector3& size) {
    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(Layers::Terrain);
    floor->transform()->SetPosition(centre);
    floor->AddComponent<BoxCollider>()->SetSize(size);
}

void HeroFixture::AddHero(const HeroTuning& tuning) {
    GameObject* root = GameObject::Create("Hero");
    // The root stays inactive until its children, components and fields are in place, so the hero
    // does not start half built.
    root->SetActive(false);
    root->SetLayer(Layers::Hero);
    root->transform()->SetPosition({0, 0.05f, 0});
    GameObject* body = GameObject::Create("Body", root->transform());
    body->transform()->SetLocalPosition({0, 1, 0});
    // The capsule sits on a child of its own, so a roll can squash it without scaling the root.
    // With height 2 and centre 1 it spans 0 to 2 above the root.
    GameObject* volume = GameObject::Create("Collider", root->transform());
    volume->SetLayer(Layers::Hero);
    volume->transform()->SetLocalPosition({0, 1, 0});
    auto* capsule = volume->AddComponent<CapsuleCollider>();
    capsule->SetRadius(tuning.radius);
    capsule->SetHeight(2.0f);
    GameObject* feet = GameObject::Create("PointCheckRay", root->transform());
    feet->transform()->SetLocalPosition({0, 0.2f, 0});
    root->AddComponent<Rigidbody>()->SetFreezeRotation(true);

    auto* anim = root->AddComponent<Animation>();
    anim->SetPlayAutomatically(false);
    for (const auto& c : {Clip("run", 0.6f, WrapMode::Loop), Clip("jump", 1.0f), Clip("roll", tuning.rollLength),
                          Clip("left", tuning.sideLength), Clip("right", tuning.sideLength), Clip("fall", 0.5f),
                          Clip("seeLeft", 0.8f), Clip("seeRight", 0.8f), Clip("idle", 2.0f, WrapMode::Loop)})
        anim->AddClip(c);

    hero = root->AddComponent<HeroController>();
    hero->aniHero = anim;
    hero->myCollider = volume;
    hero->pointCheckRay = feet;
    hero->aniRunNormal = "run";
    hero->aniJumpNormal = {"jump"};
    hero->aniDownNormal = {"roll"};
    hero->aniLeftNormal = "left";
    hero->aniRightNormal = "right";
    hero->aniFallNormal = "fall";
    hero->aniSideLeft = "seeLeft";
    hero->aniSideRight = "seeRight";
    hero->aniIdleMenu = "idle";
    hero->speedMoveLeftRight = tuning.speedMoveLeftRight;
    hero->speedMoveBack = 8.0f;
    hero->speedJumpNormal = tuning.speedJumpNormal;
    root->SetActive(true);
    Modules::mainCharacter = root;
}

void HeroFixture::StartRun(int settleFrames) {
    Frames(settleFrames);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    Frames(5);
}

void HeroFixture::TearDown() {
    // The systems go in the reverse order of their creation, with the engine last.
    animation.reset();
    physics.reset();
    engine.reset();
    Modules::ResetToDefaults();
}

bool HeroFixture::Playing(const char* clip) const { return hero->aniHero->IsPlaying(clip); }

}  // namespace kv::test
