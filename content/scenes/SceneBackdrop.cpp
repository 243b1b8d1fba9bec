/*
 * Applies the shared look and sun, then sets a fixed camera over a strip of track that starts at z
 * -14, just behind the camera's own z of -12.
 */
#include "content/scenes/SceneBackdrop.h"

#include "content/scenes/SceneLook.h"
#include "content/scenes/TrackContent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/render/Camera.h"

namespace kv {

GameObject* SceneBackdrop::Build() {
    SceneLook::Apply();
    SceneLook::AddSun();
    GameObject* camera = GameObject::Create("Camera");
    auto* cam = camera->AddComponent<Camera>();
    cam->fieldOfView = 62.0f;
    // Beyond the fog's end at 140, so track is fully fogged before it is clipped.
    cam->farClipPlane = 170.0f;
    cam->cullingMask = Layers::Everything & ~Layers::Mask(Layers::UI);
    camera->transform()->SetPosition({0.0f, 6.5f, -12.0f});
    camera->transform()->SetEulerAngles({17.0f, 0.0f, 0.0f});
    TrackContent::BuildBackdrop(GameObject::Create("Backdrop")->transform(), -14.0f);
    return camera;
}

}  // namespace kv
