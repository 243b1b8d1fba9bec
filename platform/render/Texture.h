#pragma once
#include <cstdint>
#include <memory>
#include <vector>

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
    bool hasCpuCopy() const { return !released_ && packed_.empty(); }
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
    void LeaveWaiting() const;
    static void ReadBackAllBeforeContextEnds();

    mutable std::vector<uint8_t> pixels_;
    mutable bool released_ = false;
    bool keepPixels_ = false;
    mutable size_t releasedSlot_ = 0;
    // Never destroyed: meshes and textures held by other static objects outlive any static list.
    static std::vector<const Texture*>& ReleasedList();
    mutable std::vector<uint8_t> packed_;
    mutable bool waiting_ = false;
    mutable size_t waitingSlot_ = 0;
    mutable uint32_t waitingSince_ = 0;
    static std::vector<const Texture*>& WaitingList();
    static inline uint32_t packCalls_ = 0;
    uint32_t glId_ = 0;
    uint32_t glGeneration_ = 0;  // the context that made glId_
    bool dirty_ = true;
};

}  // namespace kv
