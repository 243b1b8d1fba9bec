#pragma once
#include "platform/core/Component.h"

namespace kv {

class Text;

// The language list dialog: one row per supported language, each name in its own language's
// font; choosing one switches the game's language, saves it and redraws the open screens.
class MessageListLanguage final : public Component {
    KV_COMPONENT(MessageListLanguage)
public:
    Ref<GameObject> settingBox;
    Ref<GameObject> pauseBox;
    Ref<Transform> contentList;  // holds one template row named "Item"
    Ref<Text> textTitle;

    void StartShowMessage();
    void ChangeLanguage(int indexLang);
    void CloseListLanguage();
    void Update() override;

    const MethodTable* Methods() const override;

private:
    void FillRow(GameObject* row, int index);
    void Close();
};

}  // namespace kv
