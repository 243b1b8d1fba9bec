#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace kv {

class Sprite;

// On a list entry of the hero page: the item it stands for, its chosen and unchosen look, and the
// click that hands the item's code to the page. The entry's first child is its sale badge; its
// second child, when there is one, the item's model thumbnail.
class ChangeImageClick final : public Component {
    KV_COMPONENT(ChangeImageClick)
public:
    std::string codeObject;
    std::shared_ptr<Sprite> spriteFrontButton, spriteOriginButton;
    Color colorFontButton{1.0f}, colorOriginButton{1.0f};
    // The object the page behaviour sits on, told the entry's code by name.
    Ref<GameObject> mainCamera;

    void ButtonClick(const std::string& nameFunction);
    void OpenImageFront();
    void CloseImageFront();

    const MethodTable* Methods() const override;

private:
    void Look(const std::shared_ptr<Sprite>& sprite, const Color& color, const char* badgeLayer);
};

}  // namespace kv
