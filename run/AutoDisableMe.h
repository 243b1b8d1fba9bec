#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class Image;

// A placeholder (a spinner over an avatar) that hides itself once its picture has arrived.
class AutoDisableMe final : public Component {
    KV_COMPONENT(AutoDisableMe)
public:
    Ref<Image> imageCheck;

    void FixedUpdate() override;
};

}  // namespace kv
