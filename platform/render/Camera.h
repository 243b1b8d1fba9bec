#pragma once
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/render/ComponentList.h"

namespace kv {

class RenderTexture;

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

// A view of the world. Cameras draw in increasing depth; each draws the layers in its culling
// mask into its viewport of the screen, or of its target texture when it has one.
class Camera final : public Component {
    KV_COMPONENT(Camera)
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    float depth = 0.0f;
    Vector4 viewport{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height as fractions; y from the bottom
    unsigned cullingMask = Layers::Everything;
    CameraClear clearFlags = CameraClear::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    std::shared_ptr<RenderTexture> targetTexture;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    static const std::vector<Camera*>& allCameras() { return ComponentList<Camera>::items(); }

    bool Sees(int layer) const { return (cullingMask & Layers::Mask(layer)) != 0; }
    // Left-handed: the camera looks along its +z with +x to the right of the picture.
    Matrix4 viewMatrix() const;
    Matrix4 projectionMatrix(float aspect) const;
    // The size in pixels of what it draws into (its target texture, else the screen).
    int pixelWidth() const;
    int pixelHeight() const;
    // Viewport coordinates: x, y in [0, 1] from the bottom left, z the distance in front (unbent).
    Vector3 WorldToViewportPoint(const Vector3& world) const;

    void OnEnable() override { ComponentList<Camera>::Add(this); }
    void OnDisable() override { ComponentList<Camera>::Remove(this); }
    // Children of a destroyed object may see no OnDisable, so leaving the list happens here too.
    void OnDestroy() override { ComponentList<Camera>::Remove(this); }
    ListSlot listSlot;
};

}  // namespace kv
