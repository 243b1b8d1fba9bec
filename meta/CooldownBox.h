#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace kv {

class GameObject;
class Image;
class Text;

// A menu box that gives a reward for a watched rewarded advertisement once per cooldown. The
// cooldown lives only in the saved date of the last offer taken.
class CooldownBox : public Component {
public:
    int secondsCooldown = 15;
    Ref<Image> runProgress;
    Ref<Text> textNumMenu;
    Ref<GameObject> messageBox;
    bool allowClick = false;
    Ref<Text> textTitle, textInfo, textStatus;

    void ShowMessageBox();
    void UpdateTime();
    void ButtonCloseClick();
    void ButtonViewAdsClick();
    void CallReward(bool obj);
    void GiveReward();

    const MethodTable* Methods() const override;

protected:
    virtual const char* DateKey() const = 0;
    virtual const char* RewardTag() const = 0;
    virtual const std::vector<std::string>& TitleTable() const = 0;
    virtual const std::vector<std::string>& InfoTable() const = 0;
    virtual int Stock() const = 0;

private:
    void ShowProgress(float progress);
    void ShowStock();
    GameObject* Box() const;
};

}  // namespace kv
