#pragma once
#define GLM_FORCE_XYZW_ONLY_DISABLED
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kv {

// Engine coordinates: +x right, +y up, +z forward (away from the camera), angles in degrees.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;
using Color = glm::vec4;  // r, g, b, a in [0, 1]

// Rotations compose like the authored scenes expect: z first, then x, then y.
Quaternion EulerToQuaternion(const Vector3& degrees);
// Angles in [0, 360).
Vector3 QuaternionToEuler(const Quaternion& q);

inline Color Rgba(int r, int g, int b, int a = 255) { return Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f); }

}  // namespace kv
