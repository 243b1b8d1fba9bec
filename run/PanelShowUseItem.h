#pragma once
#include "platform/core/Component.h"
#include "state/Modules.h"
#include "state/RunHooks.h"

namespace kv {

class Image;

// One power-up timer on the run screen. It counts physics steps, so it follows the game's pace;
// timers stand in two stacks (even and odd slots) and close up when one in the middle goes.
class PanelShowUseItem final : public Component, public ItemTimerHook {
    KV_COMPONENT(PanelShowUseItem)
public:
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    Vector2 timeUseItem{0.0f, 0.0f};
    int totalTime = 0;
    int runTimeCool = 0;
    Ref<Image> imgProgressBar;
    bool handleContent = true;
    float slideSpeed = 1500.0f;  // canvas units a second while sliding into the slot
    float slideFrom = 400.0f;    // how far above its slot a new timer starts

    void Awake() override;
    void FixedUpdate() override;

    int Slot() const override { return numberSlot; }
    TypeItems CodeItem() const override { return codeItemNow; }
    void Begin(int slot, TypeItems codeItem, const Vector2& duration) override;
    void ResetTime(const Vector2& newTime) override;
    void SetClosePanel();
    void DestroyPanel();
    void RemovePanel(bool handleContentInput);

    const MethodTable* Methods() const override;

private:
    bool Counts() const;
    void SetBar(float fill);
    void EndPowerUp() const;
    void CloseUpStack();
    void MoveDownOneSlot();
    void Slide();

    float slotY_ = 0.0f;
    bool closing_ = false;
};

}  // namespace kv
