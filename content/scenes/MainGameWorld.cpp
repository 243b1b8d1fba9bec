#include "content/scenes/MainGameWorld.h"

#include "content/chaser/ChaserModels.h"
#include "content/items/ItemEffects.h"
#include "content/scenes/FollowMainCharacter.h"
#include "content/scenes/SceneLook.h"
#include "content/scenes/TrackContent.h"
#include "content/scenes/WorldBackdrop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "run/CameraController.h"
#include "run/CameraMenuAnimator.h"
#include "run/CrashFlash.h"
#include "run/ChangeHeightFog.h"
#include "run/CurvedController.h"
#include "run/PageMainGame.h"
#include "run/RotateSkyBox.h"
#include "run/TerrainController.h"
#include "state/Modules.h"

namespace kv {
namespace {

// The run framing: 9 units behind and 6 above the hero, 15 degrees down the track. The hero's feet
// sit a quarter up the screen and his head under the middle, above the item buttons in the bottom
// right corner; the track shows to the horizon.
const Vector3 kRunPoint{0.0f, 6.0f, -9.0f};
const Vector3 kRunAngle{15.0f, 0.0f, 0.0f};
// A lane change takes a fifth of a second and a portrait view is only seven units wide at the
// hero: a camera that lags more than this lets him slip off the edge or under the item buttons.
constexpr float kRunFollowTime = 0.06f;

void AddCameraMove(GameObject* camera) {
    auto* menu = camera->AddComponent<CameraMenuAnimator>();
    // The menu looks the hero in the face from a little to its left, the chaser behind it.
    menu->menuPoint = {1.1f, 2.3f, 5.8f};
    menu->menuAngle = {7.0f, 193.0f, 0.0f};
    menu->runPoint = kRunPoint;
    menu->runAngle = kRunAngle;
    menu->moveTime = 1.0f;
    auto* follow = camera->AddComponent<CameraController>();
    follow->originPoint = kRunPoint;
    follow->originAngle = kRunAngle;
    follow->timeFollow = kRunFollowTime;
}

void AddFogHolder(GameObject* camera) {
    auto* fog = camera->AddComponent<ChangeHeightFog>();
    fog->fogOrigin = {SceneLook::kFogStart, SceneLook::kFogEnd};
    fog->fogMinValue = {0.0f, SceneLook::kFogStart};
}

// Off with the bend setting: the controller switches its own object off, so it has one.
void AddWorldSway() {
    GameObject* sway = GameObject::Create(MainGameWorld::kCurvedWorldName);
    sway->SetActive(false);
    auto* curved = sway->AddComponent<CurvedController>();
    curved->minXBend = -1.2f;
    curved->maxXBend = 1.2f;
    curved->minYBend = -2.2f;
    curved->maxYBend = -0.8f;
    curved->minXBias = 0.0f;
    curved->maxXBias = 8.0f;
    curved->minYBias = 0.0f;
    curved->maxYBias = 6.0f;
    sway->SetActive(true);
    // The sway starts from a gentle downhill look, inside its bounds.
    if (sway->activeSelf()) RenderSettings::bend.verticalBend = -1.4f;
}

void AddSky(const std::shared_ptr<Material>& sky) {
    GameObject* turner = GameObject::Create("SkyBox");
    turner->AddComponent<RotateSkyBox>()->myMatSky = sky;
}

}  // namespace

GameObject* MainGameWorld::BuildCamera() {
    AddSky(SceneLook::Apply());
    SceneLook::AddSun();
    AddWorldSway();

    GameObject* rig = GameObject::Create("ParentCam");
    GameObject* cameraObject = GameObject::Create("MainCamera", rig->transform());
    cameraObject->SetActive(false);
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = 62.0f;
    camera->farClipPlane = 170.0f;
    camera->cullingMask = Layers::Everything & ~Layers::Mask(Layers::UI);

    auto* page = cameraObject->AddComponent<PageMainGame>();
    page->parentCam = rig;
    // The menu clears quickly; the camera's swing behind the hero runs on through the start.
    page->timePlayTransition = 0.35f;
    TrackContent::SetUpStream(cameraObject->AddComponent<TerrainController>());
    cameraObject->AddComponent<WorldBackdrop>();
    AddCameraMove(cameraObject);
    AddFogHolder(cameraObject);
    return cameraObject;
}

// Worn power-up models come from the process-wide list; the page hands its fields to the game.
void MainGameWorld::BuildHeroEffects(PageMainGame* page) {
    page->itemShoeLeft = Modules::itemShoeLeft;
    page->itemShoeRight = Modules::itemShoeRight;
    page->itemMagnet = Modules::itemMagnet;
    page->itemRocket = Modules::itemRocket;
    page->itemCable = Modules::itemCable;
    GameObject* effects = GameObject::Create("HeroEffects");
    effects->AddComponent<FollowMainCharacter>();
    page->parSpeedFly = ItemEffects::BuildSpeedLines(effects->transform());
    page->parSkisCollider = ItemEffects::BuildBoardCrash(effects->transform());
    effects->AddComponent<CrashFlash>()->burst =
        ItemEffects::BuildCrashBurst(effects->transform())->GetComponent<ParticleSystem>();
}

void MainGameWorld::BuildTemplates(PageMainGame* page) {
    GameObject* templates = GameObject::Create("Templates");
    templates->SetActive(false);
    GameObject* chaser = ChaserModels::BuildChaser();
    chaser->transform()->SetParent(templates->transform());
    page->enemyLeft = chaser;
    GameObject* car = ChaserModels::BuildPoliceCar();
    car->transform()->SetParent(templates->transform());
    page->policeCar = car;
    page->pointStartEnemyLeft = {-2.2f, 0.0f, -4.5f};
    page->pointStartEnemyRight = {2.2f, 0.0f, -4.5f};
    page->pointPoliceCar = {-5.5f, 0.0f, -8.0f};
}

}  // namespace kv
