#pragma once
#include "platform/core/Math.h"

namespace kv {

class GameObject;
class OfferController;
class Transform;

// The layout the missions and challenge boxes share: the info line, the well that holds the
// record or the no-record text, the note and the accept / cancel button.
class OfferDialogParts {
public:
    static inline const Vector2 kCardSize{420.0f, 540.0f};

    // The dialog's card in `header` colour on `box`, with the title, the close button, the info
    // line, the note and the accept / cancel button; returns the well, where the record's display goes.
    static Transform* Frame(OfferController* controller, GameObject* box, const Color& header, const char* buttonName);
    // The main page asks the box for its language; the controller lives on another object.
    static void LinkLanguage(GameObject* box, OfferController* controller);
};

}  // namespace kv
