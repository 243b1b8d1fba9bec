#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class Text;

// An animated "loading" label: the localized word followed by zero to three dots.
class TextLoading final : public Component {
    KV_COMPONENT(TextLoading)
public:
    Ref<Text> textLoading;
    std::string originText = "Loading";
    int numDots = 0;

    void CallStart();
    void UpdateText();

    const MethodTable* Methods() const override;
};

}  // namespace kv
