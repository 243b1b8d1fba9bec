#pragma once
#include <cstdint>
#include <memory>

#include "platform/ui/UiRect.h"

namespace kv {

struct LabelBitmap;

// The painter's copy of label bitmaps, packed into a few large textures (pages) so labels drawn
// one after another share a texture and merge into one draw. Each label keeps a pixel of its own
// edge around it, so filtering at its border samples what a texture of its own would. A label
// freed (or made again) gives its space back; when no page has room another one opens. Needs a
// current GL context; a new context starts the pages afresh and labels upload again.
class LabelAtlas {
public:
    struct Place {
        uint32_t texture = 0;  // GL texture name of the page
        UiRect uv;             // the label's pixels in it, v down from the top
    };
    struct Counts {
        int pages = 0;          // pages open
        int labels = 0;         // labels held
        int uploads = 0;        // labels uploaded since the last BeginFrame
        long long usedArea = 0; // pixels of the pages taken by labels and their borders
    };

    // Pages are pageSize square, never more than the context allows.
    explicit LabelAtlas(int pageSize = 1024);
    ~LabelAtlas();
    LabelAtlas(const LabelAtlas&) = delete;
    LabelAtlas& operator=(const LabelAtlas&) = delete;

    // Before the frame's first Find: follows a context change and closes pages left empty.
    void BeginFrame();
    // Where the label is drawn from, uploading it when the atlas does not hold it yet or its pixels
    // were drawn again (in the space it has when its size is the same). False when
    // it cannot be held (no context, or larger than a texture may be).
    bool Find(const LabelBitmap& bitmap, Place* place);
    Counts counts() const;

private:
    struct Core;
    struct Slot;
    std::shared_ptr<Core> core_;
};

}  // namespace kv
