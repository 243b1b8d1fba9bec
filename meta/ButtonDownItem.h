#pragma once
#include "platform/core/Component.h"

namespace kv {

class GameObject;
class RectTransform;
class ScrollRect;

// A row of a scrolling menu list that opens to show more and closes again over a few physics
// steps; opening one row closes the list's other open row.
class ButtonDownItem final : public Component {
    KV_COMPONENT(ButtonDownItem)
public:
    Ref<GameObject> listItems;
    float minHeightItem = 80.0f;
    float maxHeightItem = 160.0f;
    int timeRun = 10;
    bool statusOpen = false;
    Ref<RectTransform> objParent;
    Ref<ScrollRect> myScrollrect;
    float pointWorld = -1.0f;
    float originElas = 0.0f;
    float originDeceler = 0.0f;
    Ref<RectTransform> layoutEdit;
    float stepRun = 0.0f;
    bool mesRun = false;
    int runTime = 0;
    int typeRun = 1;
    bool pullUp = false;

    void Start() override;
    void FixedUpdate() override;

    void ButtonClick();
    void ButtonUp();
    void ButtonDown();

    const MethodTable* Methods() const override;

private:
    void Step();
    void Settle();
    void CloseOtherRows();
    bool PointerBelowLine() const;
};

}  // namespace kv
