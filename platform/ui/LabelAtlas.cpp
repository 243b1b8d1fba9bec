#include "platform/ui/LabelAtlas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/render/GlContext.h"
#include "platform/ui/AtlasShelves.h"
#include "platform/ui/LabelBitmap.h"

namespace kv {

namespace {

constexpr int kBorder = 1;  // pixels of the label's own edge repeated around it

}  // namespace

struct LabelAtlas::Core {
    struct Page {
        GLuint texture = 0;
        AtlasShelves shelves{0, 0};
        bool open = false;
        bool own = false;  // made for one label larger than a page
    };

    int pageSize;
    uint32_t generation = 0;
    uint32_t epoch = 0;  // bumped when every page is dropped; older slots hold nothing
    int maxSize = 0;
    int uploads = 0;
    std::vector<Page> pages;  // indices stay put: slots name their page by index
    std::vector<uint8_t> scratch;

    explicit Core(int size) : pageSize(size) {}

    ~Core() { DeleteAll(); }

    void DeleteAll() {
        for (Page& page : pages)
            if (page.texture && GlContext::Owns(generation)) glDeleteTextures(1, &page.texture);
        pages.clear();
    }

    void Release(int page, const AtlasShelves::Box& box) {
        if (page < 0 || page >= static_cast<int>(pages.size())) return;
        pages[static_cast<size_t>(page)].shelves.Free(box);
    }

    void Follow() {
        if (generation == GlContext::Generation() && maxSize > 0) return;
        DeleteAll();  // a texture of a context that ended is gone with it
        generation = GlContext::Generation();
        ++epoch;
        GLint max = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
        maxSize = std::max(64, static_cast<int>(max));
        pageSize = std::min(pageSize, maxSize);
    }

    // Opens a page of that size in a closed slot of the list or at its end.
    int Open(int width, int height, bool own) {
        size_t index = 0;
        while (index < pages.size() && pages[index].open) ++index;
        if (index == pages.size()) pages.emplace_back();
        Page& page = pages[index];
        page.open = true;
        page.own = own;
        page.shelves = AtlasShelves(width, height);
        glGenTextures(1, &page.texture);
        glBindTexture(GL_TEXTURE_2D, page.texture);
        // Left undefined: only uploaded boxes, borders included, are ever sampled.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return static_cast<int>(index);
    }

    void Close(Page& page) {
        if (page.texture && GlContext::Owns(generation)) glDeleteTextures(1, &page.texture);
        page = Page{};
    }

    // Closes pages no label uses: a label's own page at once, and all but one empty shared page.
    void Trim() {
        bool keptShared = false;
        for (Page& page : pages) {
            if (!page.open || !page.shelves.empty()) continue;
            if (!page.own && !keptShared) {
                keptShared = true;
                continue;
            }
            Close(page);
        }
    }

    void Upload(const Page& page, const AtlasShelves::Box& box, const LabelBitmap& bitmap) {
        // The label with its edge pixels repeated once around it, as clamping would sample them.
        const int w = bitmap.width, h = bitmap.height, bw = box.width, bh = box.height;
        scratch.resize(static_cast<size_t>(bw) * bh * 4);
        for (int y = 0; y < bh; ++y) {
            const int sy = std::clamp(y - kBorder, 0, h - 1);
            const uint8_t* src = bitmap.rgba.data() + static_cast<size_t>(sy) * w * 4;
            uint8_t* dst = scratch.data() + static_cast<size_t>(y) * bw * 4;
            std::memcpy(dst, src, 4);
            std::memcpy(dst + 4, src, static_cast<size_t>(w) * 4);
            std::memcpy(dst + static_cast<size_t>(bw - 1) * 4, src + static_cast<size_t>(w - 1) * 4, 4);
        }
        glBindTexture(GL_TEXTURE_2D, page.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, box.x, box.y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, scratch.data());
        ++uploads;
    }
};

// What a bitmap keeps of its place in an atlas; giving it up frees the space.
struct LabelAtlas::Slot {
    std::weak_ptr<Core> core;
    uint32_t epoch = 0;
    int page = -1;
    AtlasShelves::Box box;
    uint32_t revision = 0;  // of the bitmap's pixels uploaded

    ~Slot() {
        if (auto c = core.lock(); c && c->epoch == epoch) c->Release(page, box);
    }
};

LabelAtlas::LabelAtlas(int pageSize) : core_(std::make_shared<Core>(std::max(64, pageSize))) {}

LabelAtlas::~LabelAtlas() = default;

void LabelAtlas::BeginFrame() {
    core_->uploads = 0;
    if (!GlContext::Ready()) return;
    core_->Follow();
    core_->Trim();
}

bool LabelAtlas::Find(const LabelBitmap& bitmap, Place* place) {
    if (!GlContext::Ready() || bitmap.width <= 0 || bitmap.height <= 0) return false;
    Core& core = *core_;
    core.Follow();
    auto* slot = static_cast<Slot*>(bitmap.gpu.get());
    // Same atlas by its control block, not its address: a new atlas may take a freed one's.
    const bool ours = slot && !slot->core.owner_before(core_) && !core_.owner_before(slot->core);
    bool held = ours && slot->epoch == core.epoch && slot->page >= 0 && slot->page < static_cast<int>(core.pages.size()) &&
                      core.pages[static_cast<size_t>(slot->page)].open;
    // A label drawn again in place at its size keeps its space: only its pixels go up again.
    if (held && slot->revision != bitmap.revision) {
        if (slot->box.width == bitmap.width + 2 * kBorder && slot->box.height == bitmap.height + 2 * kBorder) {
            core.Upload(core.pages[static_cast<size_t>(slot->page)], slot->box, bitmap);
            slot->revision = bitmap.revision;
        } else {
            bitmap.gpu.reset();  // gives the old space back before the new size is packed
            slot = nullptr;
            held = false;
        }
    }
    if (!held) {
        const int w = bitmap.width + 2 * kBorder, h = bitmap.height + 2 * kBorder;
        if (w > core.maxSize || h > core.maxSize) return false;
        int page = -1;
        std::optional<AtlasShelves::Box> box;
        if (w <= core.pageSize && h <= core.pageSize) {
            for (size_t i = 0; i < core.pages.size() && !box; ++i) {
                Core::Page& p = core.pages[i];
                if (!p.open || p.own) continue;
                if ((box = p.shelves.Allocate(w, h))) page = static_cast<int>(i);
            }
            if (!box) {
                page = core.Open(core.pageSize, core.pageSize, false);
                box = core.pages[static_cast<size_t>(page)].shelves.Allocate(w, h);
            }
        } else {
            page = core.Open(w, h, true);
            box = core.pages[static_cast<size_t>(page)].shelves.Allocate(w, h);
        }
        if (!box) return false;
        auto fresh = std::make_shared<Slot>();
        fresh->core = core_;
        fresh->epoch = core.epoch;
        fresh->page = page;
        fresh->box = *box;
        fresh->revision = bitmap.revision;
        core.Upload(core.pages[static_cast<size_t>(page)], *box, bitmap);
        slot = fresh.get();
        bitmap.gpu = std::move(fresh);  // a slot of another atlas gives its space back there
    }
    const Core::Page& page = core.pages[static_cast<size_t>(slot->page)];
    const float pw = static_cast<float>(page.shelves.width()), ph = static_cast<float>(page.shelves.height());
    place->texture = page.texture;
    place->uv = {(slot->box.x + kBorder) / pw, (slot->box.y + kBorder) / ph, bitmap.width / pw, bitmap.height / ph};
    return true;
}

LabelAtlas::Counts LabelAtlas::counts() const {
    Counts c;
    c.uploads = core_->uploads;
    for (const Core::Page& page : core_->pages) {
        if (!page.open) continue;
        ++c.pages;
        c.labels += page.shelves.boxes();
        c.usedArea += page.shelves.usedArea();
    }
    return c;
}

}  // namespace kv
