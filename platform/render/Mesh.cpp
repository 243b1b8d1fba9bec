#include "platform/render/Mesh.h"

#include <epoxy/gl.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/render/GlContext.h"

namespace kv {

SlotList<Mesh>& Mesh::Waiting() {
    static auto* list = new SlotList<Mesh>();
    return *list;
}

SlotList<Mesh>& Mesh::InDriver() {
    static auto* list = new SlotList<Mesh>();
    return *list;
}

namespace {

// A mesh waits this many frames undrawn before it is packed: one made for the next frame's view
// is drawn before then.
constexpr uint32_t kWaitFrames = 3;

}  // namespace

std::shared_ptr<Mesh> Mesh::Create(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    std::shared_ptr<Mesh> m(new Mesh());
    m->SetData(std::move(vertices), std::move(indices));
    return m;
}

Mesh::~Mesh() {
    Leave();
    if (copy_ != Copy::kLists) savedBytes_ -= ListBytes() - packed_.size();
    if (!vao_ || !GlContext::Owns(glGeneration_)) return;
    GLuint buffers[2] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    GLuint vao = vao_;
    glDeleteVertexArrays(1, &vao);
}

const std::vector<Vertex>& Mesh::vertices() const {
    Unpack();
    return vertices_;
}

const std::vector<uint32_t>& Mesh::indices() const {
    Unpack();
    return indices_;
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    Leave();
    if (copy_ != Copy::kLists) savedBytes_ -= ListBytes() - packed_.size();
    copy_ = Copy::kLists;
    std::vector<uint8_t>().swap(packed_);
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    // Lists grown one element at a time hold up to twice what they use; a pooled mesh may wait
    // a whole session before its first draw, so it keeps only what it needs.
    if (vertices_.capacity() > vertices_.size() + vertices_.size() / 16) vertices_.shrink_to_fit();
    if (indices_.capacity() > indices_.size() + indices_.size() / 16) indices_.shrink_to_fit();
    vertexCount_ = vertices_.size();
    indexCount_ = indices_.size();
    ComputeBounds();
    dirty_ = true;
    if (!keepCpuCopy_ && GlContext::Ready() && vertexCount_ > 0) Join(Waiting());
}

void Mesh::KeepCpuCopy(bool keep) {
    keepCpuCopy_ = keep;
    if (!keep) return;
    Unpack();
    Leave();
}

void Mesh::Join(SlotList<Mesh>& list) const {
    if (&list == &InDriver() && InDriver().empty()) {
        static const bool hooked = (GlContext::BeforeEnd(&Mesh::ReadBackAllBeforeContextEnds), true);
        (void)hooked;
    }
    waitingSince_ = packCalls_;
    list.Add(this, place_);
}

void Mesh::Leave() const { place_.Leave(); }

void Mesh::Uploaded() {
    Leave();
    if (keepCpuCopy_ || copy_ != Copy::kLists || vertexCount_ == 0) return;
    std::vector<Vertex>().swap(vertices_);
    std::vector<uint32_t>().swap(indices_);
    copy_ = Copy::kInDriver;
    copyGeneration_ = glGeneration_;
    savedBytes_ += ListBytes();
    Join(InDriver());
}

void Mesh::Unpack() const {
    if (copy_ == Copy::kLists) return;
    const size_t saved = ListBytes() - packed_.size();
    if (copy_ == Copy::kInDriver) {
        Leave();
        if (!ReadBack()) return;
    } else {
        vertices_.resize(vertexCount_);
        indices_.resize(indexCount_);
        z_stream z{};
        inflateInit(&z);
        z.next_in = packed_.data();
        z.avail_in = static_cast<uInt>(packed_.size());
        z.next_out = reinterpret_cast<Bytef*>(vertices_.data());
        z.avail_out = static_cast<uInt>(vertexCount_ * sizeof(Vertex));
        int rc = inflate(&z, Z_SYNC_FLUSH);
        if (rc == Z_OK || rc == Z_STREAM_END) {
            z.next_out = reinterpret_cast<Bytef*>(indices_.data());
            z.avail_out = static_cast<uInt>(indexCount_ * sizeof(uint32_t));
            rc = inflate(&z, Z_FINISH);
        }
        inflateEnd(&z);
        if (rc != Z_STREAM_END) std::fprintf(stderr, "a packed mesh did not unpack (zlib %d)\n", rc);
        std::vector<uint8_t>().swap(packed_);
        // Still undrawn: it may be packed again after another wait.
        if (GlContext::Ready()) Join(Waiting());
    }
    savedBytes_ -= saved;
    copy_ = Copy::kLists;
}

bool Mesh::ReadBack() const {
    if (!vbo_ || !GlContext::Owns(copyGeneration_) || glGeneration_ != copyGeneration_) {
        // Only a context that ended without warning gets here; what it held is gone.
        std::fprintf(stderr, "mesh data lost with its GL context (%zu vertices)\n", vertexCount_);
        savedBytes_ -= ListBytes();
        copy_ = Copy::kLists;
        const_cast<Mesh*>(this)->SetData({}, {});
        return false;
    }
    vertices_.resize(vertexCount_);
    indices_.resize(indexCount_);
    // The copy-read target leaves the bound vertex array and array buffer as they are.
    glBindBuffer(GL_COPY_READ_BUFFER, vbo_);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(vertexCount_ * sizeof(Vertex)), vertices_.data());
    glBindBuffer(GL_COPY_READ_BUFFER, ibo_);
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(indexCount_ * sizeof(uint32_t)), indices_.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return true;
}

void Mesh::Pack() const {
    Leave();
    const size_t vertexBytes = vertexCount_ * sizeof(Vertex), indexBytes = indexCount_ * sizeof(uint32_t);
    z_stream z{};
    if (deflateInit(&z, 1) != Z_OK) return;  // the fastest level: these lists shrink to about a fifth
    packed_.resize(deflateBound(&z, static_cast<uLong>(vertexBytes + indexBytes)) + 16);
    z.next_out = packed_.data();
    z.avail_out = static_cast<uInt>(packed_.size());
    z.next_in = reinterpret_cast<Bytef*>(vertices_.data());
    z.avail_in = static_cast<uInt>(vertexBytes);
    int rc = deflate(&z, Z_NO_FLUSH);
    if (rc == Z_OK) {
        z.next_in = reinterpret_cast<Bytef*>(indices_.data());
        z.avail_in = static_cast<uInt>(indexBytes);
        rc = deflate(&z, Z_FINISH);
    }
    const size_t packedBytes = z.total_out;
    deflateEnd(&z);
    if (rc != Z_STREAM_END || packedBytes >= vertexBytes + indexBytes) {
        std::vector<uint8_t>().swap(packed_);
        return;  // stays as it is
    }
    packed_.resize(packedBytes);
    packed_.shrink_to_fit();
    std::vector<Vertex>().swap(vertices_);
    std::vector<uint32_t>().swap(indices_);
    copy_ = Copy::kPacked;
    savedBytes_ += ListBytes() - packed_.size();
}

void Mesh::PackWaiting(size_t budgetBytes) {
    ++packCalls_;
    static size_t packedSinceTrim = 0;
    size_t done = 0;
    for (size_t i = 0; i < Waiting().size() && done < budgetBytes;) {
        const Mesh* m = Waiting()[i];
        if (packCalls_ - m->waitingSince_ <= kWaitFrames) {
            ++i;
            continue;
        }
        done += m->ListBytes();
        m->Pack();  // leaves the list either way: the last one moves into slot i
    }
    packedSinceTrim += done;
    // The freed lists lie all over the heap, between blocks still in use, where the allocator
    // never gives pages back by itself; once a burst of packing is over, hand them back.
    if (done == 0 && packedSinceTrim > (4u << 20)) {
        packedSinceTrim = 0;
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
}

void Mesh::ReadBackAllBeforeContextEnds() {
    while (!InDriver().empty()) InDriver().back()->Unpack();
}

void Mesh::ComputeBounds() {
    if (vertices_.empty()) return;
    Vector3 lo = vertices_[0].position, hi = lo;
    for (const Vertex& v : vertices_) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    boundsCenter_ = (lo + hi) * 0.5f;
    boundsRadius_ = 0.0f;
    for (const Vertex& v : vertices_) boundsRadius_ = std::max(boundsRadius_, glm::length(v.position - boundsCenter_));
}

}  // namespace kv
