#include "platform/render/Mesh.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "platform/render/GlContext.h"

namespace kv {

std::shared_ptr<Mesh> Mesh::Create(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    std::shared_ptr<Mesh> m(new Mesh());
    m->SetData(std::move(vertices), std::move(indices));
    return m;
}

Mesh::~Mesh() {
    if (!vao_ || !GlContext::Owns(glGeneration_)) return;
    GLuint buffers[2] = {vbo_, ibo_};
    glDeleteBuffers(2, buffers);
    GLuint vao = vao_;
    glDeleteVertexArrays(1, &vao);
}

void Mesh::SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    ComputeBounds();
    dirty_ = true;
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
