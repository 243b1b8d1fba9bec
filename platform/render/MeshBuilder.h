#pragma once
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace kv {

// Low-poly shapes made in code, centred on the origin, with normals and UVs. Long shapes take a
// segment count along z so that world bending can curve them.
class MeshBuilder {
public:
    struct Part {
        std::shared_ptr<Mesh> mesh;
        Matrix4 transform{1.0f};
        Color color{1.0f};
    };

    static std::shared_ptr<Mesh> Box(const Vector3& size, int segmentsZ = 1);
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size, float radius, int cornerSegments = 3);
    // Axis along y.
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides = 16);
    static std::shared_ptr<Mesh> Sphere(float radius, int sides = 16, int rings = 10);
    // Axis along y; `height` includes both caps.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int sides = 16, int capRings = 4);
    // In the xz plane facing +y.
    static std::shared_ptr<Mesh> Plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);
    // One mesh of several transformed, tinted parts: one draw for a whole model.
    static std::shared_ptr<Mesh> Merge(const std::vector<Part>& parts);
};

}  // namespace kv
