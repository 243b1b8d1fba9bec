#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/SlotList.h"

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
// While a GL context is open a mesh does not keep its data as plain lists for long:
// - once uploaded the lists are freed (the driver holds the data); vertices() and indices() read
//   it back from the GL buffers when something asks, and before a context ends every such mesh
//   takes its copy back, so a new context can upload it again;
// - a mesh that waits undrawn (a pooled object, a model for a page not open) is packed: its lists
//   are compressed, losslessly, and unpacked when read or drawn.
// KeepCpuCopy(true) keeps the plain lists of a mesh that is read often. Without a context (a
// headless run) meshes keep their lists.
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
    void KeepCpuCopy(bool keep);

    enum class Copy : uint8_t { kLists, kPacked, kInDriver };
    // Where the data is now.
    Copy copy() const { return copy_; }
    bool hasCpuCopy() const { return copy_ == Copy::kLists; }
    // Bytes of plain lists that all meshes do not hold now: freed after upload, or packed (less
    // the packed size).
    static size_t SavedBytes() { return savedBytes_; }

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
    size_t ListBytes() const { return vertexCount_ * sizeof(Vertex) + indexCount_ * sizeof(uint32_t); }
    // The renderer's side: after an upload, and once a frame to pack meshes that wait undrawn
    // (at most about `budgetBytes` of lists a call).
    void Uploaded();
    static void PackWaiting(size_t budgetBytes);
    // Brings the plain lists back.
    void Unpack() const;
    bool ReadBack() const;
    void Pack() const;
    void Join(SlotList<Mesh>& list) const;
    void Leave() const;
    static void ReadBackAllBeforeContextEnds();

    mutable std::vector<Vertex> vertices_;
    mutable std::vector<uint32_t> indices_;
    mutable std::vector<uint8_t> packed_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    Vector3 boundsCenter_{0.0f};
    float boundsRadius_ = 0.0f;
    std::shared_ptr<Mesh> farMesh_;
    float farDistance_ = 0.0f;
    bool keepCpuCopy_ = false;
    mutable Copy copy_ = Copy::kLists;
    // In Waiting() (lists, not uploaded: may be packed) or InDriver() (lists freed), or in neither.
    mutable SlotPlace<Mesh> place_;
    mutable uint32_t waitingSince_ = 0;  // PackWaiting call when it joined Waiting()
    // GL objects, owned by the renderer's context.
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    uint32_t glGeneration_ = 0;
    uint32_t copyGeneration_ = 0;  // the context whose buffers hold the freed lists
    bool dirty_ = true;

    // Never destroyed: meshes and textures held by other static objects outlive any static list.
    static SlotList<Mesh>& Waiting();
    static SlotList<Mesh>& InDriver();
    static inline size_t savedBytes_ = 0;
    static inline uint32_t packCalls_ = 0;
};

}  // namespace kv
