/*
 * Writes the "start in" caption and puts a copy of the count template under this box, handing it
 * the start number and this object before switching it on.
 */
#include "meta/MessageTimeCount.h"

#include "meta/DialogText.h"
#include "meta/UpdateCountTime.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "state/AllLanguages.h"

namespace kv {

void MessageTimeCount::StartCount() {
    DialogText::Set(textStartIn, AllLanguages::playStartIn);
    if (!effectTimeShow) return;
    GameObject* effect = Instantiate(effectTimeShow.get(), transform());
    effect->transform()->SetLocalPosition(pointShow);
    effect->transform()->SetLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
    if (auto* rect = effect->GetComponent<RectTransform>()) rect->anchoredPosition = {pointShow.x, pointShow.y};
    if (auto* count = effect->GetComponent<UpdateCountTime>()) {
        // The parent and the start number go in before the SetActive below, so a count that begins
        // on activation finds both.
        count->parentMe = gameObject();
        count->timeBegin = numberBegin;
    }
    effect->SetActive(true);
}

const MethodTable* MessageTimeCount::Methods() const {
    static const MethodTable t = MethodTable::Of<MessageTimeCount>().Add("StartCount", &MessageTimeCount::StartCount);
    return &t;
}

}  // namespace kv
