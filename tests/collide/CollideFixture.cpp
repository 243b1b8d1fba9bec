/*
 * Builds the world for the collision tests: a floor, the screen objects and item templates that
 * Modules points to, and a hero with a physical body and a full set of clips. SetUp creates the
 * engine and its systems first, then the scene with the hero last, lets him settle and starts the
 * run. Tests then add barriers or pickups, or call Touch to deliver a contact directly, and read
 * the outcome through the timer, worn item and log helpers.
 */
#include "tests/collide/CollideFixture.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Debug.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "run/ItemInformation.h"
#include "run/MagnetController.h"
#include "state/ItemAddHero.h"
#include "state/SaveLoadData.h"

namespace kv::test {

namespace {

// Both keys hold "Body" at height 1, so the clip takes time to play without moving the hero's
// body.
std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, WrapMode mode = WrapMode::Once) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->Position("Body", 0.0f, {0, 1, 0}).Position("Body", length, {0, 1, 0});
    clip->SetWrapMode(mode);
    return clip;
}

// Worn on the hero's "Body" child.
GameObject* WornTemplate(const char* name) {
    // Stays inactive as a template; the part name "Body" in its setup must match the child that
    // BuildHero creates.
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<ItemAddHero>()->setupItem = {{"N01", "Body", Vector3(0.0f), Vector3(0.0f), Vector3(1.0f)}};
    return go;
}

// A stand-alone template for an item timer, with the icon, time bar and number as named children.
// Timer recognises the running ones by their PanelShowUseItem component.
GameObject* TimerTemplate(const char* name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<PanelShowUseItem>();
    GameObject::Create("Icon", go->transform())->AddComponent<Image>();
    GameObject::Create("RunTime", go->transform())->AddComponent<Image>();
    GameObject::Create("Number", go->transform())->AddComponent<Text>();
    return go;
}

}  // namespace

const MethodTable* SaveMeProbe::Methods() const {
    // Registers the method under its name, so it can be called by string. The table is built on
    // the first call and shared by all instances.
    static const MethodTable t = MethodTable::Of<SaveMeProbe>().Add("StartShowMessage", &SaveMeProbe::StartShowMessage);
    return &t;
}

// Moves the object towards smaller z once per physics step. Scaling by the fixed step makes speed
// a number of units per second, whatever the frame rate.
void TowardsHero::FixedUpdate() {
    Vector3 p = transform()->position();
    p.z -= speed * Time::fixedDeltaTime;
    transform()->SetPosition(p);
}

void CollideFixture::SetUp() {
    Debug::SetEcho(false);
    // Empties the log, so LogHas finds only lines written during this test.
    Debug::ClearLines();
    Time::Reset();
    Modules::ResetToDefaults();
    SaveLoadData::ResetKey();
    PreferenceStore::OpenShared(folder.path());
    // Comes after ResetToDefaults, which would otherwise replace it.
    Modules::gameGuide = "NO";
    engine = std::make_unique<Engine>(EngineConfig{true, 11});
    physics = std::make_unique<PhysicsWorld>();
    animation = std::make_unique<AnimationSystem>();
    animators = std::make_unique<AnimatorSystem>();

    floor = GameObject::Create("Floor");
    floor->SetLayer(Layers::Terrain);
    // The box is 1 high and centred at -0.5, so its top is at height 0.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({60, 1, 400});

    // The screen and the templates come first, so the Modules pointers are filled before BuildHero
    // activates the hero.
    BuildRunScreen();
    BuildItemTemplates();
    BuildHero();

    // The hero is created 0.05 above the floor and needs a few frames to come to rest before the
    // run starts.
    Frames(10);  // settle on the floor
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    Frames(5);
}

void CollideFixture::BuildHero() {
    GameObject* root = GameObject::Create("Hero");
    // Inactive while it is put together, so the controller starts with its collider, clips and
    // speeds already in place.
    root->SetActive(false);
    root->SetLayer(Layers::Hero);
    root->transform()->SetPosition({0, 0.05f, 0});
    GameObject::Create("Body", root->transform())->transform()->SetLocalPosition({0, 1, 0});
    GameObject* volume = GameObject::Create("Collider", root->transform());
    volume->SetLayer(Layers::Hero);
    volume->transform()->SetLocalPosition({0, 1, 0});
    auto* capsule = volume->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.4f);
    // A capsule 2 high centred at height 1 reaches from 0 to 2, so the root's origin is at the
    // hero's feet.
    capsule->SetHeight(2.0f);
    GameObject* feet = GameObject::Create("PointCheckRay", root->transform());
    // Slightly above the feet, so a ray cast down from here starts over the floor and not on its
    // surface.
    feet->transform()->SetLocalPosition({0, 0.2f, 0});
    // Contacts may push the hero but not tip him over.
    root->AddComponent<Rigidbody>()->SetFreezeRotation(true);

    auto* anim = root->AddComponent<Animation>();
    anim->SetPlayAutomatically(false);
    hero = root->AddComponent<HeroController>();
    // Each row ties a controller field to a clip name and length. The loop below adds the clip and
    // sets the field from the same row, so the two names cannot drift apart.
    struct Named { std::string HeroController::*field; const char* clip; float length; };
    const Named clips[] = {
        {&HeroController::aniRunNormal, "run", 0.6f}, {&HeroController::aniRunMagnet, "runMagnet", 0.6f},
        {&HeroController::aniRunSkis, "runSkis", 0.6f}, {&HeroController::aniRunSkisMagnet, "runSkisMagnet", 0.6f},
        {&HeroController::aniRunRocket, "runRocket", 0.6f}, {&HeroController::aniRunRocketMagnet, "runRocketMagnet", 0.6f},
        {&HeroController::aniRunCable, "runCable", 0.6f}, {&HeroController::aniRunCableMagnet, "runCableMagnet", 0.6f},
        {&HeroController::aniRunJumper, "runJumper", 0.6f}, {&HeroController::aniRunBonus, "runBonus", 0.6f},
        {&HeroController::aniLeftNormal, "left", 0.6f}, {&HeroController::aniRightNormal, "right", 0.6f},
        {&HeroController::aniLeftSkisWall, "wallLeft", 0.6f}, {&HeroController::aniRightSkisWall, "wallRight", 0.6f},
        {&HeroController::aniFallNormal, "fall", 0.5f}, {&HeroController::aniFallSkis, "fallSkis", 0.5f},
        {&HeroController::aniFallRocket, "fallRocket", 0.5f}, {&HeroController::aniFallJumper, "fallJumper", 0.5f},
        {&HeroController::aniFallCable, "fallCable", 0.5f}, {&HeroController::aniDieFront, "dieFront", 1.0f},
        {&HeroController::aniDieBack, "dieBack", 1.0f}, {&HeroController::aniDieBackScene, "dieBackScene", 1.0f},
        {&HeroController::aniDieCatch, "dieCatch", 1.0f}, {&HeroController::aniMoveUp, "balloonUp", 0.5f},
        {&HeroController::aniMoveDown, "balloonDown", 0.5f}, {&HeroController::aniDriver, "driver", 0.6f},
        {&HeroController::aniCallSkis, "callSkis", 0.3f}, {&HeroController::aniSideLeft, "seeLeft", 0.8f},
        {&HeroController::aniSideRight, "seeRight", 0.8f}, {&HeroController::aniIdleMenu, "idle", 2.0f},
    };
    for (const Named& n : clips) {
        anim->AddClip(Clip(n.clip, n.length));
        hero->*n.field = n.clip;
    }
    anim->AddClip(Clip("jump", 1.0f));
    anim->AddClip(Clip("roll", 1.5f));
    // These fields hold lists of clips. With a single entry in each, the choice is fixed and tests
    // can expect "jump" or "roll".
    hero->aniJumpNormal = hero->aniJumpSkis = hero->aniJumpMagnet = {"jump"};
    hero->aniDownNormal = hero->aniDownSkis = hero->aniDownMagnet = {"roll"};
    hero->aniHero = anim;
    hero->myCollider = volume;
    hero->pointCheckRay = feet;
    hero->speedMoveLeftRight = 10.0f;
    hero->speedMoveBack = 8.0f;
    hero->speedJumpNormal = 8.0f;
    hero->speedJumpRocket = hero->speedJumpCable = hero->speedJumpJumper = hero->speedJumpBonus = 10.0f;
    // The three flights share one height of 12, above the balloon-free ground play but below
    // balloonHeight, so a height read by a test tells the two apart.
    hero->jumpRocketHeight = hero->jumpCableHeight = hero->jumpJumperHeight = 12.0f;
    hero->balloonHeight = 15.0f;
    hero->speedBalloonFly = 10.0f;
    hero->timeFlying = 1.0f;

    GameObject* board = WornTemplate("BoardTemplate");
    hero->mySkis = board;
    // Only now does the controller come alive, with everything above already set.
    root->SetActive(true);
    Modules::mainCharacter = root;
}

// Creates the objects that the hero's code reaches through Modules: the container and templates
// for item timers, the panels, the two play texts, the save-me box and the bonus backdrop.
void CollideFixture::BuildRunScreen() {
    Modules::containMesItems = GameObject::Create("ContainMesItems");
    Modules::panelShowEatItemsLeft = TimerTemplate("PanelShowEatItemsLeft");
    Modules::panelShowEatItemsRight = TimerTemplate("PanelShowEatItemsRight");
    Modules::containButtonBuy = GameObject::Create("ContainButtonBuy");
    Modules::panelChallenge = GameObject::Create("PanelChallenge");
    Modules::panelMissions = GameObject::Create("PanelMissions");
    GameObject* coins = GameObject::Create("TextCoinPlay");
    Modules::textCoinPlay = coins->AddComponent<Text>();
    GameObject* multiplier = GameObject::Create("TextXPointPlay");
    Modules::textXPointPlay = multiplier->AddComponent<Text>();

    GameObject* box = GameObject::Create("MesSaveMeBox");
    box->SetActive(false);
    // A probe takes the place of the real message box, so tests can read how often it was offered.
    saveMe = box->AddComponent<SaveMeProbe>();
    Modules::mesSaveMeBox = box;

    // The backdrop covers the screen ("BGEffectBonusRoadShow") a moment after "TriOpen".
    auto controller = std::make_shared<AnimatorController>();
    controller->defaultState = "Idle";
    // "Open" lasts 0.4 s and leads to the covering state, which names no next state and so holds
    // until "TriClose" starts "Close"; that takes another 0.4 s and returns to "Idle".
    controller->states = {{"Idle", 0.0f, {}, {}, "", false},
                          {"Open", 0.4f, {}, {}, "BGEffectBonusRoadShow", false},
                          {"BGEffectBonusRoadShow", 0.0f, {}, {}, "", false},
                          {"Close", 0.4f, {}, {}, "Idle", true}};
    controller->transitions = {{"", "TriOpen", "Open"}, {"", "TriClose", "Close"}};
    backdrop = GameObject::Create("PanelBGEffectBonus");
    // Hidden at first; the bonus pickup is expected to activate it.
    backdrop->SetActive(false);
    backdrop->AddComponent<Animator>()->controller = controller;
    Modules::panelBGEffectBonus = backdrop;
}

void CollideFixture::BuildItemTemplates() {
    Modules::itemShoeLeft = WornTemplate("ShoeLeftTemplate");
    Modules::itemShoeRight = WornTemplate("ShoeRightTemplate");
    Modules::itemRocket = WornTemplate("RocketTemplate");
    Modules::itemCable = WornTemplate("CableTemplate");
    GameObject* magnet = WornTemplate("MagnetTemplate");
    // The magnet has an extra child that does the pulling. magnetVolume refers to this child of
    // the template.
    magnetVolume = GameObject::Create("Pull", magnet->transform());
    auto* pull = magnetVolume->AddComponent<MagnetController>();
    pull->radiusMagnet = 12.0f;
    pull->speedMove = 0.5f;
    pull->radiusEnd = 0.5f;
    Modules::itemMagnet = magnet;
}

// The systems go before the engine, in the opposite order to SetUp. Modules is reset at the end
// because it was filled with pointers to this test's objects.
void CollideFixture::TearDown() {
    animators.reset();
    animation.reset();
    physics.reset();
    engine.reset();
    Modules::ResetToDefaults();
}

GameObject* CollideFixture::AddBarrier(const Vector3& centre, const Vector3& size, TypeFalling falling,
                                       TypeBarrier type, bool moving) {
    GameObject* go = GameObject::Create("Barrier");
    // The type fields are filled before activation, so nothing sees the barrier with default
    // values.
    go->SetActive(false);
    go->SetLayer(Layers::Barrier);
    go->transform()->SetPosition(centre);
    // The size is applied as scale, so the collider keeps its own default size and is stretched
    // with the object.
    go->transform()->SetLocalScale(size);
    go->AddComponent<BoxCollider>();
    auto* info = go->AddComponent<BarrierInformation>();
    info->typeFalling = falling;
    info->typeBarrier = type;
    if (moving) go->AddComponent<TowardsHero>();
    go->SetActive(true);
    return go;
}

// Creates a pickup around the given point. The optional mover makes it travel to the hero; without
// it the pickup stays where it was put.
GameObject* CollideFixture::AddPickup(TypeItems type, const Vector3& at, bool moving) {
    GameObject* go = GameObject::Create("Pickup");
    go->SetActive(false);
    go->transform()->SetPosition(at);
    auto* volume = go->AddComponent<SphereCollider>();
    volume->SetRadius(0.5f);
    // A trigger reports the overlap without blocking the hero, so he runs through the pickup.
    volume->SetTrigger(true);
    go->AddComponent<ItemInformation>()->typeItem = type;
    GameObject::Create("Model", go->transform());
    if (moving) go->AddComponent<TowardsHero>();
    go->SetActive(true);
    return go;
}

// Calls the hero's collision handler directly with one contact at the chosen point, so a test
// controls exactly where he is hit without arranging a physical crash. The span refers to a local
// variable and is valid only during the call.
void CollideFixture::Touch(GameObject* other, const Vector3& worldPoint) {
    ContactPoint point;
    point.point = worldPoint;
    ContactInfo info;
    info.gameObject = other;
    info.contacts = std::span<const ContactPoint>(&point, 1);
    hero->OnCollisionEnter(info);
}

PanelShowUseItem* CollideFixture::Timer(TypeItems code) const {
    for (Transform* c : Modules::containMesItems->transform()->children()) {
        auto* timer = c->gameObject()->GetComponent<PanelShowUseItem>();
        // A destroyed object can still be listed under its parent for a while, so it is skipped
        // here; the result is null when no live timer has this code.
        if (timer && !c->gameObject()->destroyed() && timer->codeItemNow == code) return timer;
    }
    return nullptr;
}

// Counts the live children of the container without looking at their code, so two timers for one
// item count as two.
int CollideFixture::TimerCount() const {
    int n = 0;
    for (Transform* c : Modules::containMesItems->transform()->children())
        if (!c->gameObject()->destroyed()) ++n;
    return n;
}

bool CollideFixture::Wears(const char* model) const {
    // Searches the hero's whole hierarchy by name, since a worn item hangs under a body part and
    // not directly under the root.
    Transform* found = hero->transform()->FindDeep(model);
    return found && !found->gameObject()->destroyed();
}

bool CollideFixture::LogHas(const std::string& line) const {
    const auto& lines = Debug::Lines();
    // The whole line must match; a part of a longer line does not count.
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

}  // namespace kv::test
