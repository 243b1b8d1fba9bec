/*
 * Switches a list entry between its chosen and unchosen look and passes a click on to the page.
 * Both looks go through Look, which sets the background image and the badge's layer, while the
 * thumbnail's turning is started or stopped beside it. Children are found by position, so their
 * order in the entry matters.
 */
#include "meta/ChangeImageClick.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "run/RotateZModels.h"
#include "state/Modules.h"

namespace kv {
namespace {

GameObject* ChildAt(Transform* t, size_t index) {
    const auto& children = t->children();
    // An entry with a single child gives null for index 1, so Turner finds nothing and the entry
    // just doesn't turn.
    return index < children.size() ? children[index]->gameObject() : nullptr;
}

RotateZModels* Turner(Transform* entry) {
    GameObject* thumbnail = ChildAt(entry, 1);
    return thumbnail ? thumbnail->GetComponent<RotateZModels>() : nullptr;
}

}  // namespace

void ChangeImageClick::ButtonClick(const std::string& nameFunction) {
    // The page hears of the choice first and closes the other entries; then this one opens.
    if (mainCamera) mainCamera->TrySendMessage(nameFunction, codeObject);
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    Look(spriteFrontButton, colorFontButton, "Default");
    if (RotateZModels* turner = Turner(transform())) turner->StartRotate();
}

void ChangeImageClick::CloseImageFront() {
    Look(spriteOriginButton, colorOriginButton, "MCG-Night");
    if (RotateZModels* turner = Turner(transform())) turner->StopRotate();
}

void ChangeImageClick::Look(const std::shared_ptr<Sprite>& sprite, const Color& color, const char* badgeLayer) {
    // Without an Image the colours are skipped, but the badge still changes layer.
    if (auto* image = GetComponent<Image>()) {
        image->sprite = sprite;
        image->color = color;
    }
    Modules::SetLayer(ChildAt(transform(), 0), badgeLayer, true);
}

const MethodTable* ChangeImageClick::Methods() const {
    static const MethodTable t = MethodTable::Of<ChangeImageClick>()
                                     .Add("ButtonClick", &ChangeImageClick::ButtonClick)
                                     .Add("OpenImageFront", &ChangeImageClick::OpenImageFront)
                                     .Add("CloseImageFront", &ChangeImageClick::CloseImageFront);
    return &t;
}

}  // namespace kv
