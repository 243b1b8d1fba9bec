/*
 * Keeps a colour texture with a depth-stencil buffer as a draw target and brings its pixels back
 * to the CPU. The GL objects are made on first use and made again when the context generation
 * changes, so the methods that need them go through EnsureFramebuffer first. Pixels come back
 * either at once with ReadPixels, or in two steps: BeginReadback queues a copy and leaves a fence,
 * and TakeReadback polls that fence on later calls. Both ways end in CopyFlipped, which puts the
 * top row first.
 */
#include "platform/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/render/GlContext.h"

namespace kv {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    // The constructor is private, so make_shared cannot reach it. Sizes below 1 are raised to 1,
    // which keeps the texture storage valid.
    return std::shared_ptr<RenderTexture>(new RenderTexture(std::max(1, width), std::max(1, height)));
}

RenderTexture::~RenderTexture() {
    // GL names mean something only in the context that made them; deleting them in another could
    // hit unrelated objects.
    if (!fbo_ || !GlContext::Owns(glGeneration_)) return;
    if (fence_) glDeleteSync(static_cast<GLsync>(fence_));
    if (pbo_) {
        GLuint pbo = pbo_;
        glDeleteBuffers(1, &pbo);
    }
    GLuint fbo = fbo_, color = color_, depth = depth_;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

bool RenderTexture::EnsureFramebuffer() {
    if (!GlContext::Ready()) return false;
    // The usual path: the objects exist and belong to the present context, so nothing is rebuilt.
    if (fbo_ && glGeneration_ == GlContext::Generation()) return true;
    glGeneration_ = GlContext::Generation();
    pbo_ = 0;  // names of an earlier context are gone with it
    fence_ = nullptr;
    GLuint fbo = 0, color = 0, depth = 0;
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Creation ends with the screen's framebuffer bound, so callers bind fbo_ themselves
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    fbo_ = fbo;
    color_ = color;
    depth_ = depth;
    return complete;
}

uint32_t RenderTexture::colorTextureId() { return EnsureFramebuffer() ? color_ : 0; }

bool RenderTexture::ReadPixels(std::vector<uint8_t>* rgba) {
    if (!EnsureFramebuffer()) return false;
    const size_t row = static_cast<size_t>(width_) * 4;
    scratch_.resize(row * static_cast<size_t>(height_));
    rgba->resize(scratch_.size());
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Reading into client memory makes the CPU wait until the GPU has finished drawing the
    // picture.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    CopyFlipped(scratch_.data(), rgba);
    return true;
}

// GL reads bottom row first.
void RenderTexture::CopyFlipped(const uint8_t* bottomUp, std::vector<uint8_t>* rgba) const {
    const size_t row = static_cast<size_t>(width_) * 4;
    rgba->resize(row * static_cast<size_t>(height_));
    // With a height of 3, output row 0 comes from source row 2, row 1 from row 1 and row 2 from
    // row 0.
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgba->data() + static_cast<size_t>(y) * row, bottomUp + static_cast<size_t>(height_ - 1 - y) * row, row);
}

bool RenderTexture::BeginReadback() {
    if (fence_ || !EnsureFramebuffer()) return false;
    const auto bytes = static_cast<GLsizeiptr>(width_) * height_ * 4;
    // The size is fixed at construction, so one buffer serves later readbacks too.
    if (!pbo_) {
        GLuint pbo = 0;
        glGenBuffers(1, &pbo);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo);
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
        pbo_ = pbo;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // With a pack buffer bound the last argument is an offset into it, so null means its start and
    // the call need not wait for the pixels.
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The fence follows the read in the command stream, so once it signals the buffer holds the
    // whole picture.
    fence_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    return fence_ != nullptr;
}

bool RenderTexture::TakeReadback(std::vector<uint8_t>* rgba) {
    if (!fence_ || !GlContext::Owns(glGeneration_)) return false;
    // A timeout of 0 only polls. The flush bit sends the fence to the GPU, without which repeated
    // polling might not see it signal.
    const GLenum state = glClientWaitSync(static_cast<GLsync>(fence_), GL_SYNC_FLUSH_COMMANDS_BIT, 0);
    if (state == GL_TIMEOUT_EXPIRED) return false;
    glDeleteSync(static_cast<GLsync>(fence_));
    // Cleared before the failure check, so a failed wait also frees the way for a new
    // BeginReadback.
    fence_ = nullptr;
    if (state == GL_WAIT_FAILED) return false;
    const auto bytes = static_cast<GLsizeiptr>(width_) * height_ * 4;
    glBindBuffer(GL_PIXEL_PACK_BUFFER, pbo_);
    const void* mapped = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, bytes, GL_MAP_READ_BIT);
    if (mapped) CopyFlipped(static_cast<const uint8_t*>(mapped), rgba);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    return mapped != nullptr;
}

}  // namespace kv
