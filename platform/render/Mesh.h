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

// Triangles on the CPU; the renderer uploads them on first draw and again after SetData.
// Front faces wind so that cross(b - a, c - a) points along the outward normal.
//
// Once uploaded, the CPU copy is freed (the driver holds the data): vertices() and indices() read
// it back from the GL buffers when something asks for it later, and before a GL context ends every
// mesh without a copy takes one back, so a new context can upload it again. KeepCpuCopy(true)
// keeps the copy for a mesh that is read often.
class Mesh {
public:
    static std::shared_ptr<Mesh> Create(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::vector<Vertex>& vertices() const;
    const std::vector<uint32_t>& indices() const;
    size_t vertexCount() const { return vertexCount_; }
    size_t indexCount() const { return indexCount_; }
    void SetData(std::vector<Vertex> vertices, std::vector<uint32_t> indices);
    void KeepCpuCopy(bool keep) { keepCpuCopy_ = keep; }
    // Whether the vertices and indices are in this process's memory now (not only the driver's).
    bool hasCpuCopy() const { return !released_; }
    // Bytes of all meshes' CPU copies freed after upload and not read back since.
    static size_t ReleasedBytes() { return releasedBytes_; }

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
    // Called by the renderer after an upload.
    void Uploaded();
    // Reads the data back from the GL buffers; false when they are gone.
    bool Restore() const;
    void Unlist() const;
    static void RestoreAllBeforeContextEnds();
    size_t CopyBytes() const { return vertexCount_ * sizeof(Vertex) + indexCount_ * sizeof(uint32_t); }

    mutable std::vector<Vertex> vertices_;
    mutable std::vector<uint32_t> indices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    Vector3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
    std::shared_ptr<Mesh> farMesh_;
    float farDistance_ = 0.0f;
    bool keepCpuCopy_ = false;
    mutable bool released_ = false;
    mutable size_t releasedSlot_ = 0;  // place in the list of released meshes
    // GL objects, owned by the renderer's context.
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint32_t glGeneration_ = 0;
    uint32_t copyGeneration_ = 0;  // the context whose buffers hold the released copy
    bool dirty_ = true;
    static inline std::vector<const Mesh*> releasedList_;
    static inline size_t releasedBytes_ = 0;
};

}  // namespace kv
