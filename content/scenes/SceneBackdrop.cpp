#include "content/scenes/SceneBackdrop.h"

#include "content/scenes/SceneLook.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace kv {
namespace {
constexpr float kLaneWidth = 2.5f;
constexpr float kTrackLength = 200.0f;
}

GameObject* SceneBackdrop::Build() {
    GameObject* camera = GameObject::Create("Camera");
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 62.0f;
    camera->transform()->SetPosition({0.0f, 4.5f, -7.0f});
    camera->transform()->SetEulerAngles({16.0f, 0.0f, 0.0f});

    SceneLook::Apply();
    SceneLook::AddSun();

    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshRenderer>(MeshBuilder::Plane(60.0f, kTrackLength), Material::Create(Rgba(110, 180, 90)));
    ground->transform()->SetPosition({0.0f, -0.02f, kTrackLength * 0.5f - 10.0f});
    for (int lane = -1; lane <= 1; ++lane) {
        GameObject* bed = GameObject::Create("Lane", ground->transform());
        bed->AddComponent<MeshRenderer>(MeshBuilder::Box({2.1f, 0.04f, kTrackLength}), Material::Create(Rgba(170, 150, 130)));
        bed->transform()->SetLocalPosition({static_cast<float>(lane) * kLaneWidth, 0.02f, 0.0f});
    }
    return camera;
}

}  // namespace kv
