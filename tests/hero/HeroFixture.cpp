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

std::shared_ptr<AnimationClip> Clip(const char* name, float length, WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->Position("Body", 0.0f, {0, 1, 0}).Position("Body", length * 0.5f, {0, 1.2f, 0}).Position("Body", length, {0, 1, 0});
    clip->SetWrapMode(mode);
    return clip;
}

}  // namespace

void HeroFixture::SetUp() {
    Debug::SetEcho(false);
    Time::Reset();
    Modules::ResetToDefaults();
    SaveLoadData::ResetKey();
    PreferenceStore::OpenShared(folder.path());
    Modules::gameGuide = "NO";
    engine = std::make_unique<Engine>(EngineConfig{true, 11});
    physics = std::make_unique<PhysicsWorld>();
    animation = std::make_unique<AnimationSystem>();

    GameObject* floor = GameObject::Create("Floor");
    floor->SetLayer(Layers::Terrain);
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({60, 1, 200});

    GameObject* root = GameObject::Create("Hero");
    root->SetActive(false);
    root->SetLayer(Layers::Hero);
    root->transform()->SetPosition({0, 0.05f, 0});
    GameObject* body = GameObject::Create("Body", root->transform());
    body->transform()->SetLocalPosition({0, 1, 0});
    GameObject* volume = GameObject::Create("Collider", root->transform());
    volume->SetLayer(Layers::Hero);
    volume->transform()->SetLocalPosition({0, 1, 0});
    auto* capsule = volume->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(2.0f);
    GameObject* feet = GameObject::Create("PointCheckRay", root->transform());
    feet->transform()->SetLocalPosition({0, 0.2f, 0});
    root->AddComponent<Rigidbody>()->SetFreezeRotation(true);

    auto* anim = root->AddComponent<Animation>();
    anim->SetPlayAutomatically(false);
    for (const auto& c : {Clip("run", 0.6f, WrapMode::Loop), Clip("jump", 1.0f), Clip("roll", 1.5f), Clip("left", 0.6f),
                          Clip("right", 0.6f), Clip("fall", 0.5f), Clip("seeLeft", 0.8f), Clip("seeRight", 0.8f),
                          Clip("idle", 2.0f, WrapMode::Loop)})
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
    hero->speedMoveLeftRight = 10.0f;  // 20 units a second with the action multiplier
    hero->speedMoveBack = 8.0f;
    hero->speedJumpNormal = 8.0f;
    root->SetActive(true);
    Modules::mainCharacter = root;

    Frames(10);  // settle on the floor
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    Frames(5);
}

void HeroFixture::TearDown() {
    animation.reset();
    physics.reset();
    engine.reset();
    Modules::ResetToDefaults();
}

bool HeroFixture::Playing(const char* clip) const { return hero->aniHero->IsPlaying(clip); }

}  // namespace kv::test
