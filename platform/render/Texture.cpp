/*
 * Keeps a picture's bytes in one of three forms: raw in pixels_, zlib-packed in packed_, or in the
 * GL texture alone. A texture created under a context joins the waiting list, from which
 * PackWaiting compresses it if nothing draws it soon. glId() unpacks, uploads and, unless the
 * texture is one that gets updated, frees the CPU bytes and enters it in the released list.
 * pixels() and Update run the path backwards through Unpack and ReadBack. Whatever touches GL here
 * needs the context current on the calling thread.
 */
#include "platform/render/Texture.h"

#include <epoxy/gl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/render/GlContext.h"

namespace kv {

SlotList<Texture>& Texture::ReleasedList() {
    static auto* list = new SlotList<Texture>();
    return *list;
}

SlotList<Texture>& Texture::WaitingList() {
    static auto* list = new SlotList<Texture>();
    return *list;
}

std::shared_ptr<Texture> Texture::Create(int width, int height, const uint8_t* rgba, Filter filter) {
    std::shared_ptr<Texture> t(new Texture(std::max(1, width), std::max(1, height), filter));
    if (rgba) std::memcpy(t->pixels_.data(), rgba, t->pixels_.size());
    if (GlContext::Ready()) t->JoinWaiting();
    return t;
}

Texture::Texture(int width, int height, Filter filter)
    : width_(width), height_(height), filter_(filter),
      pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0) {}

Texture::~Texture() {
    // Both lists hold raw pointers to this object and its places, so it leaves them before the
    // memory goes.
    waitingPlace_.Leave();
    releasedPlace_.Leave();
    if (glId_ && GlContext::Owns(glGeneration_)) {
        GLuint id = glId_;
        glDeleteTextures(1, &id);
    }
}

const std::vector<uint8_t>& Texture::pixels() const {
    Unpack();
    if (releasedPlace_.in()) ReadBack();
    return pixels_;
}

void Texture::JoinWaiting() const {
    if (waitingPlace_.in()) return;
    // Age is counted in PackWaiting calls, not in time.
    waitingSince_ = packCalls_;
    WaitingList().Add(this, waitingPlace_);
}

void Texture::Unpack() const {
    if (packed_.empty()) return;
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    uLongf size = static_cast<uLongf>(pixels_.size());
    const int rc = uncompress(pixels_.data(), &size, packed_.data(), static_cast<uLong>(packed_.size()));
    if (rc != Z_OK || size != pixels_.size()) std::fprintf(stderr, "a packed texture did not unpack (zlib %d)\n", rc);
    // Swapping with an empty vector gives the memory back, which clear() would not; an empty
    // packed_ is also the mark of an unpacked texture.
    std::vector<uint8_t>().swap(packed_);
    if (GlContext::Ready() && !keepPixels_ && dirty_) JoinWaiting();  // still unused: it may wait again
}

void Texture::PackWaiting(size_t budgetBytes) {
    constexpr uint32_t kWaitFrames = 3;
    ++packCalls_;
    size_t done = 0;
    for (size_t i = 0; i < WaitingList().size() && done < budgetBytes;) {
        const Texture* t = WaitingList()[i];
        // Joined at call 10, a texture is passed over at calls 11 to 13 and packed at 14. The
        // unsigned difference stays right when the counter wraps.
        if (packCalls_ - t->waitingSince_ <= kWaitFrames) {
            ++i;
            continue;
        }
        t->waitingPlace_.Leave();  // the last one moves into slot i
        // Counted before compressing, so a picture that does not shrink still uses up budget. The
        // last one taken may overshoot the budget, so a texture larger than it still gets its
        // turn.
        done += t->pixels_.size();
        std::vector<uint8_t> packed(compressBound(static_cast<uLong>(t->pixels_.size())));
        uLongf size = static_cast<uLongf>(packed.size());
        // Level 1 is zlib's fastest. A texture that fails here has already left the list and is
        // not tried again.
        if (compress2(packed.data(), &size, t->pixels_.data(), static_cast<uLong>(t->pixels_.size()), 1) != Z_OK ||
            size >= t->pixels_.size())
            continue;  // stays as it is
        packed.resize(size);
        packed.shrink_to_fit();
        t->packed_.swap(packed);
        std::vector<uint8_t>().swap(t->pixels_);
    }
}

void Texture::ReadBack() const {
    // Leaving comes before the early return below, so the loop in ReadBackAllBeforeContextEnds
    // finishes even when pixels are lost.
    releasedPlace_.Leave();
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    if (!glId_ || !GlContext::Owns(glGeneration_)) {
        std::fprintf(stderr, "texture pixels lost with their GL context (%d x %d)\n", width_, height_);
        return;
    }
    // pixels() may be called in the middle of drawing, so the caller's texture binding is put back
    // afterwards.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, glId_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void Texture::ReadBackAllBeforeContextEnds() {
    while (!ReleasedList().empty()) ReleasedList().back()->ReadBack();
}

void Texture::Update(int x, int y, int w, int h, const uint8_t* rgba) {
    // A texture that changes keeps its pixels: reading them back for every change costs more.
    keepPixels_ = true;
    // keepPixels_ is set by now, so Unpack does not put the texture back on the waiting list.
    waitingPlace_.Leave();
    Unpack();
    if (releasedPlace_.in()) ReadBack();
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
    if (!rgba || x0 >= x1 || y0 >= y1) return;
    for (int row = y0; row < y1; ++row) {
        // The source stride stays the unclipped w. With x = -2 and y = -1, row 0 reads from source
        // row 1, two pixels in.
        const uint8_t* src = rgba + (static_cast<size_t>(row - y) * w + (x0 - x)) * 4;
        uint8_t* dst = pixels_.data() + (static_cast<size_t>(row) * width_ + x0) * 4;
        std::memcpy(dst, src, static_cast<size_t>(x1 - x0) * 4);
    }
    dirty_ = true;
}

uint32_t Texture::glId() {
    if (!GlContext::Ready()) return 0;
    // The old name is cleared first so that ReadBack takes its lost-pixels branch instead of
    // asking the new context for a name it never made.
    if (glId_ && glGeneration_ != GlContext::Generation()) {
        glId_ = 0;  // made by a closed context
        if (releasedPlace_.in()) ReadBack();  // only if it ended without warning: the pixels are gone
    }
    if (!glId_) {
        GLuint id = 0;
        glGenTextures(1, &id);
        glId_ = id;
        glGeneration_ = GlContext::Generation();
        glBindTexture(GL_TEXTURE_2D, id);
        const GLint f = filter_ == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
        const bool tiled = filter_ == Filter::Tiled;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, tiled ? GL_LINEAR_MIPMAP_NEAREST : f);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
        const GLint wrap = tiled ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // A new name has no storage yet, so the pixels go up even if they have not changed.
        dirty_ = true;
    }
    if (dirty_) {
        // Unpack can rejoin the waiting list, so leaving it has to come second.
        Unpack();
        waitingPlace_.Leave();
        // GL's first row is the bottom one; uploading row 0 first keeps the top at v = 0.
        glBindTexture(GL_TEXTURE_2D, glId_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        if (filter_ == Filter::Tiled) glGenerateMipmap(GL_TEXTURE_2D);
        dirty_ = false;
        if (!keepPixels_) {
            if (ReleasedList().empty()) {
                // The static initialiser registers the hook once per process, before the first
                // texture gives up its CPU copy.
                static const bool hooked = (GlContext::BeforeEnd(&Texture::ReadBackAllBeforeContextEnds), true);
                (void)hooked;
            }
            std::vector<uint8_t>().swap(pixels_);
            ReleasedList().Add(this, releasedPlace_);
        }
    }
    return glId_;
}

}  // namespace kv
