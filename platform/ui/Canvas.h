#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiRect.h"

namespace kv {

class DrawList;
class Graphic;

// The root of a UI tree. Layout is authored for a 480 x 800 portrait reference screen and scaled
// so that the whole reference area fits the real screen; the spare room goes to the longer side.
// Canvas units: x right, y up, origin at the lower-left corner of the screen.
class Canvas final : public Component {
    KV_COMPONENT(Canvas)
public:
    static constexpr float kReferenceWidth = 480.0f;
    static constexpr float kReferenceHeight = 800.0f;

    int sortingOrder = 0;  // higher draws later and is hit first

    // Screen pixels per canvas unit for a screen of this size (the current screen without one).
    static float ScaleFactor();
    static float ScaleFactor(int screenWidth, int screenHeight);
    // The canvas in canvas units: at least 480 x 800.
    static UiRect Bounds();
    // Screen pixels (origin bottom-left, y up, as touches report them) to canvas units, and back.
    static Vector2 ScreenToCanvas(const Vector2& screen);
    static Vector2 CanvasToScreen(const Vector2& canvas);
    // A point of the 480 x 800 reference screen (origin top-left, y down, as scripts give taps)
    // to screen pixels; the reference area is centred on the real screen.
    static Vector2 ReferenceToScreen(const Vector2& reference);

    // Active root canvases, lowest sortingOrder first (creation order among equals).
    static std::vector<Canvas*> ActiveCanvases();
    // The same into `out`, whose room is kept: the draw list asks every frame.
    static void ActiveCanvases(std::vector<Canvas*>* out);
    // Every visible graphic in draw order: canvases by sortingOrder, each tree parent first, then
    // children in order.
    static void BuildDrawList(DrawList& list);
    // The top-most graphic under a canvas point that takes presses, or null.
    static Graphic* Raycast(const Vector2& canvasPoint);
};

}  // namespace kv
