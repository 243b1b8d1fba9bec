#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace kv {

struct Vertex {
    Vector3 position{0.0f};
    Vector3 normal{0.0f, 1.0f, 0.0f};
    Vector2 uv{0.0f};
    Color color{1.0f};  // multiplied with the material colour (merged meshes keep their parts' colours)
};

// Triangles on the CPU; the renderer uploads them on first draw and again after MarkChanged.
// Front faces wind so that cross(b - a, c - a) points along the outward normal.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    void SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    // A cheaper stand-in drawn beyond `distance` world units from the camera (times the object's
    // largest scale): small things far away cost the rasteriser their vertices, not their pixels.
    void SetFarMesh(std::shared_ptr<Mesh> mesh, float distance) {
        farMesh_ = std::move(mesh);
        farDistance_ = distance;
    }
    Mesh* farMesh() const { return farMesh_.get(); }
    float farDistance() const { return farDistance_; }

    // Bounding sphere in mesh space, for culling.
    const Vector3& boundsCenter() const { return boundsCenter_; }
    float boundsRadius() const { return boundsRadius_; }

private:
    friend class Renderer;
    Mesh() = default;
    void ComputeBounds();

    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Vector3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
    std::shared_ptr<Mesh> farMesh_;
    float farDistance_ = 0.0f;
    // GL objects, owned by the renderer's context.
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint32_t glGeneration_ = 0;
    bool dirty_ = true;
};

}  // namespace kv
