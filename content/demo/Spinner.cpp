/*
 * Start saves the rest position, and Update then turns the object by elapsed time and sets the bob
 * as an absolute offset from that saved point, so rounding never makes it drift.
 */
#include "content/demo/Spinner.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace kv {

void Spinner::Start() { rest_ = transform()->localPosition(); }

void Spinner::Update() {
    if (degreesPerSecond != Vector3(0.0f)) transform()->Rotate(degreesPerSecond * Time::deltaTime);
    if (bobHeight != 0.0f) {
        const float phase = static_cast<float>(Time::time) * bobSpeed * 6.2831853f;
        transform()->SetLocalPosition(rest_ + Vector3(0.0f, std::sin(phase) * bobHeight, 0.0f));
    }
}

}  // namespace kv
