#pragma once
#include "platform/core/Component.h"

namespace kv {

class GameObject;
class Text;
class MessageTimeCount;

// The pause box: the game's time stands still while it is shown; resuming goes through the
// countdown, going home ends the run.
class MessagePauseGame final : public Component {
    KV_COMPONENT(MessagePauseGame)
public:
    Ref<MessageTimeCount> countTimeResume;
    Ref<GameObject> effectCount;
    Ref<GameObject> butShareVideo;
    Ref<Text> textSetting, textGoHome, textButUpVideo;
    Ref<Text> textTitle, textResume;  // the box's title and its resume button

    void OnEnable() override;
    void Update() override;

    void ShowMessageBox();
    void UpdateLanguages();
    void ButtonCloseClick();
    void ButtonHomeClick();

    const MethodTable* Methods() const override;

private:
    static void OpenMysteryBoxes();
    int openedFrame_ = -1;
};

}  // namespace kv
