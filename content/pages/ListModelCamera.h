#pragma once
#include "platform/core/Component.h"

namespace kv {

class RectTransform;

// Shows the 3D thumbnails of a horizontal list: lines the list entries up in a row inside the
// content, draws through an orthographic camera whose viewport is the list's window on screen
// (so thumbnails scrolled out of the window are cut off like the entries), and keeps each entry's
// thumbnail (its second child) in front of this camera under the spot the entry has on the canvas.
class ListModelCamera final : public Component {
    KV_COMPONENT(ListModelCamera)
public:
    Ref<RectTransform> window;
    Ref<RectTransform> content;
    float cellWidth = 96.0f;
    float spacing = 10.0f;
    float padding = 10.0f;
    float canvasPerUnit = 50.0f;  // canvas units per world unit in the list's 3D view
    float depth = 10.0f;          // distance of the models in front of the camera
    Vector3 thumbnailOffset{0.0f};  // where a thumbnail stands from its entry's centre, world units

    // Left edge of the content that centres entry `index` in the window, kept within the ends.
    static float ScrollFor(int index, int count, float cellWidth, float spacing, float padding, float windowWidth);

    void LateUpdate() override;

private:
    void Arrange();
    void Aim();
};

}  // namespace kv
