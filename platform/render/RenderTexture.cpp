#include "platform/render/RenderTexture.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/render/GlContext.h"

namespace kv {

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height) {
    return std::shared_ptr<RenderTexture>(new RenderTexture(std::max(1, width), std::max(1, height)));
}

RenderTexture::~RenderTexture() {
    if (!fbo_ || !GlContext::Owns(glGeneration_)) return;
    GLuint fbo = fbo_, color = color_, depth = depth_;
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
}

bool RenderTexture::EnsureFramebuffer() {
    if (!GlContext::Ready()) return false;
    if (fbo_ && glGeneration_ == GlContext::Generation()) return true;
    glGeneration_ = GlContext::Generation();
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
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // GL reads bottom row first.
    for (int y = 0; y < height_; ++y)
        std::memcpy(rgba->data() + static_cast<size_t>(y) * row,
                    scratch_.data() + static_cast<size_t>(height_ - 1 - y) * row, row);
    return true;
}

}  // namespace kv
