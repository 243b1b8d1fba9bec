/*
 * Picks the main camera and turns a camera's pose and lens settings into matrices, pixel sizes and
 * viewport points. WorldToViewportPoint chains the rest: view matrix, then a projection whose
 * aspect comes from the pixel size. Nothing is cached, so a changed field or transform shows in
 * the next call.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderTexture.h"

namespace kv {

Camera* Camera::main() {
    Camera* best = nullptr;
    // The lowest depth wins; on a tie the earlier list entry stays, and removals can reorder that
    // list.
    for (Camera* c : allCameras())
        if (c->gameObject()->tag() == "MainCamera" && (!best || c->depth < best->depth)) best = c;
    return best;
}

Matrix4 Camera::viewMatrix() const {
    const Transform* t = transform();
    // Scale is left out so a scaled parent does not distort the view.
    const Matrix4 world = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return glm::inverse(world);
}

Matrix4 Camera::projectionMatrix(float aspect) const {
    aspect = std::max(aspect, 1e-4f);
    if (orthographic) {
        const float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

int Camera::pixelWidth() const {
    const int full = targetTexture ? targetTexture->width() : Device::ScreenWidth();
    // Adding 0.5 rounds to nearest: 101 pixels at 0.5 give 51. The minimum of 1 keeps the aspect
    // division valid.
    return std::max(1, static_cast<int>(static_cast<float>(full) * viewport.z + 0.5f));
}

int Camera::pixelHeight() const {
    const int full = targetTexture ? targetTexture->height() : Device::ScreenHeight();
    return std::max(1, static_cast<int>(static_cast<float>(full) * viewport.w + 0.5f));
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = viewMatrix() * Vector4(world, 1.0f);
    const float aspect = static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
    const Vector4 clip = projectionMatrix(aspect) * view;
    // Keeps the divisor away from zero for points level with the camera.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return Vector3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z);
}

}  // namespace kv
