#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>

#include "platform/render/GlContext.h"

namespace kv {

std::shared_ptr<Mesh> Mesh::Create(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    std::shared_ptr<Mesh> m(new Mesh());
    m->SetData(std::move(vertices), std::move(indices));
    return m;
}

Mesh::~Mesh() {
    if (released_) Unlist();
    if (!vao_ || !GlContext::Owns(glGeneration_)) return;
    GLuint buffers[2] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    GLuint vao = vao_;
    glDeleteVertexArrays(1, &vao);
}

const std::vector<Vertex>& Mesh::vertices() const {
    if (released_) Restore();
    return vertices_;
}

const std::vector<uint32_t>& Mesh::indices() const {
    if (released_) Restore();
    return indices_;
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    if (released_) Unlist();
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
}

void Mesh::Uploaded() {
    if (keepCpuCopy_ || released_ || vertexCount_ == 0) return;
    if (releasedList_.empty()) {
        static const bool hooked = (GlContext::BeforeEnd(&Mesh::RestoreAllBeforeContextEnds), true);
        (void)hooked;
    }
    std::vector<Vertex>().swap(vertices_);
    std::vector<uint32_t>().swap(indices_);
    released_ = true;
    copyGeneration_ = glGeneration_;
    releasedSlot_ = releasedList_.size();
    releasedList_.push_back(this);
    releasedBytes_ += CopyBytes();
}

void Mesh::Unlist() const {
    const Mesh* last = releasedList_.back();
    releasedList_[releasedSlot_] = last;
    last->releasedSlot_ = releasedSlot_;
    releasedList_.pop_back();
    releasedBytes_ -= CopyBytes();
    released_ = false;
}

bool Mesh::Restore() const {
    if (!vbo_ || !GlContext::Owns(copyGeneration_) || glGeneration_ != copyGeneration_) {
        // Only a context that ended without warning gets here; what it held is gone.
        std::fprintf(stderr, "mesh data lost with its GL context (%zu vertices)\n", vertexCount_);
        Unlist();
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
    Unlist();
    return true;
}

void Mesh::RestoreAllBeforeContextEnds() {
    while (!releasedList_.empty()) releasedList_.back()->Restore();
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
