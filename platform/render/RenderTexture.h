#pragma once
#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

// An off-screen picture a camera draws into, with its pixels readable on the CPU. Without a GL
// context it only keeps its size.
class RenderTexture {
public:
    static std::shared_ptr<RenderTexture> Create(int width, int height);
    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA8, row 0 at the top; `rgba` is resized to width x height x 4. False without GL.
    bool ReadPixels(std::vector<uint8_t>* rgba);
    // Starts copying the present picture into a pixel buffer without waiting for the GPU; the
    // pixels are taken later with TakeReadback. False without GL or while a copy is still pending.
    bool BeginReadback();
    // The pixels of the last BeginReadback (RGBA8, row 0 at the top) once the GPU has finished
    // them; false, never waiting, while they are not ready or none was asked for.
    bool TakeReadback(std::vector<uint8_t>* rgba);
    bool ReadbackPending() const { return fence_ != nullptr; }
    // The GL colour texture name (0 without GL), for drawing the picture elsewhere.
    uint32_t colorTextureId();

private:
    friend class Renderer;
    RenderTexture(int width, int height) : width_(width), height_(height) {}
    bool EnsureFramebuffer();
    uint32_t framebufferId() { return EnsureFramebuffer() ? fbo_ : 0; }
    void CopyFlipped(const uint8_t* bottomUp, std::vector<uint8_t>* rgba) const;

    int width_, height_;
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0, pbo_ = 0;
    void* fence_ = nullptr;  // GLsync of the pending readback
    uint32_t glGeneration_ = 0;
    std::vector<uint8_t> scratch_;
};

}  // namespace kv
