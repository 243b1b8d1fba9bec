/*
 * Converts between Euler angles in degrees and quaternions, with both directions sharing the order
 * z, x, y.
 */
#include "platform/core/Math.h"

#include <cmath>

#include "platform/core/Mathf.h"

namespace kv {
namespace {
float Wrap360(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d < 0) d += 360.0f;
    // Angles just short of a full turn snap to 0, so rounding noise such as -0.00001 does not read
    // as almost 360.
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}
}  // namespace

Quaternion EulerToQuaternion(const Vector3& e) {
    const Quaternion qx = glm::angleAxis(e.x * Mathf::Deg2Rad, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(e.y * Mathf::Deg2Rad, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(e.z * Mathf::Deg2Rad, Vector3(0, 0, 1));
    // The rightmost factor acts first on a vector.
    return qy * qx * qz;
}

Vector3 QuaternionToEuler(const Quaternion& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[col][row]
    const float r12 = m[2][1];
    float x, y, z;
    // r12 is -sin(x). Near ±1, y and z turn about the same axis, so the other branch fixes z at 0
    // and gives y the whole turn.
    if (std::fabs(r12) < 0.99999f) {
        x = std::asin(-r12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        x = r12 < 0 ? Mathf::PI / 2 : -Mathf::PI / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return Vector3(Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg));
}

}  // namespace kv
