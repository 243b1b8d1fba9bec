#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/SlotList.h"

namespace kv {

// An RGBA8 picture the renderer and the UI draw from. Headless runs keep the pixels on the CPU;
// with a GL context the GL copy is made on first use and the CPU copy is then freed, unless the
// texture is one that is updated (Update keeps it from then on): pixels() reads it back from GL
// when asked, and before a context ends every texture takes its pixels back, for the next one.
// One that waits unused for a few frames (an icon of a page not open) is packed, losslessly,
// until it is drawn or read.
class Texture {
public:
    // Tiled repeats across a surface and is mipmapped, so distant tiles neither shimmer nor cost
    // the rasteriser more texels than pixels.
    enum class Filter { Linear, Nearest, Tiled };

    // Row 0 of `rgba` is the top of the picture. `rgba` may be null for a transparent texture.
    static std::shared_ptr<Texture> Create(int width, int height, const uint8_t* rgba,
                                           Filter filter = Filter::Linear);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const;
    bool hasCpuCopy() const { return !releasedPlace_.in() && packed_.empty(); }
    bool isPacked() const { return !packed_.empty(); }
    // Packs textures that have waited unused, about `budgetBytes` of pixels a call; the renderer
    // calls it once a frame.
    static void PackWaiting(size_t budgetBytes);
    // Replaces a region (row 0 at its top) and marks it for upload.
    void Update(int x, int y, int w, int h, const uint8_t* rgba);
    // The GL texture name, uploading pending pixels first; 0 without a GL context.
    uint32_t glId();

private:
    Texture(int width, int height, Filter filter);
    int width_;
    int height_;
    Filter filter_;
    void ReadBack() const;
    void Unpack() const;
    void JoinWaiting() const;
    static void ReadBackAllBeforeContextEnds();

    mutable std::vector<uint8_t> pixels_;
    bool keepPixels_ = false;
    // In ReleasedList() while only GL holds the pixels; in WaitingList() while unused and unpacked.
    mutable SlotPlace<Texture> releasedPlace_;
    mutable SlotPlace<Texture> waitingPlace_;
    // Never destroyed: meshes and textures held by other static objects outlive any static list.
    static SlotList<Texture>& ReleasedList();
    static SlotList<Texture>& WaitingList();
    mutable std::vector<uint8_t> packed_;
    mutable uint32_t waitingSince_ = 0;
    static inline uint32_t packCalls_ = 0;
    uint32_t glId_ = 0;
    uint32_t glGeneration_ = 0;  // the context that made glId_
    bool dirty_ = true;
};

}  // namespace kv
