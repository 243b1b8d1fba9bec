#pragma once
#include "platform/core/Component.h"

namespace kv {

class GameObject;
class Image;
class Text;

// Save Me: a ring runs down for a few seconds of physics time while the player may pay keys to
// go on; when it runs out, or on a tap beside the box, the run ends.
class MessageSaveMe final : public Component {
    KV_COMPONENT(MessageSaveMe)
public:
    Ref<Image> iconCooldown;
    Ref<Text> textKey, totalTextKey;
    int timeCooldown = 3;
    bool mesShow = false;
    int totalTime = 0;
    int tunTime = 0;
    Ref<GameObject> butShareVideo;
    Ref<Text> textSaveMe, textButUpVideo;

    void FixedUpdate() override;

    void StartShowMessage();
    void ButtonSaveMeClick();
    void PanelOutsideClick();

    const MethodTable* Methods() const override;

private:
    void TimeUp();
};

}  // namespace kv
