#pragma once
#include <string>

#include "platform/core/Component.h"
#include "state/Modules.h"
#include "state/RunHooks.h"

namespace kv {

// One pickup, or one coin line whose children are single coins: whether it shows on this pass,
// the spin of its model and the late reveal of its coins.
class ItemInformation final : public Component, public RebornClearable {
    KV_COMPONENT(ItemInformation)
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;
    Ref<GameObject> objectOther;
    Ref<GameObject> pointFllow;
    Ref<GameObject> meshShow;
    float speedRotate = 50.0f;  // degrees per second
    bool heightItem = false;
    std::string valueText;
    int indexText = -1;
    bool checkShowItems = false;
    bool startNow = false;

    void CallStart();
    void ResetItem();
    void FixedUpdate() override;
    // A continue clears pickups near the hero, except the track's own markers.
    void ClearForReborn() override;

private:
    bool GroupedInLine() const { return typeItem == TypeItems::coin || heightItem; }
    bool AllowedNow() const;
    void ShowInPlace();
    void HideChildren();
    static GameObject* ChallengeModel(const std::string& value);
    bool WearModel(GameObject* model);
    void RevealWhenNear();
    bool RevealWaits() const;
};

}  // namespace kv
