/*
 * Generates box, rounded box, cylinder, sphere, capsule and plane meshes, and merges several
 * meshes into one. The shapes share a path: a Builder lays out grids through a callback that gives
 * each point its position and normal, then hands its lists to Mesh::Create. Winding is derived
 * from the normals, so a callback must supply outward normals but need not care about the
 * direction of its axes. Merge bypasses the Builder and copies existing triangles, correcting
 * their order itself.
 */
#include "platform/render/MeshBuilder.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>

namespace kv {
namespace {

// Collects one mesh. Build moves both lists out, so a Builder serves for a single mesh.
struct Builder {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    uint32_t Add(const Vector3& p, const Vector3& n, const Vector2& uv) {
        vertices.push_back({p, n, uv, Color(1.0f)});
        return static_cast<uint32_t>(vertices.size() - 1);
    }
    // Winds the triangle so it faces the way its vertex normals point.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3& pa = vertices[a].position;
        const Vector3 face = glm::cross(vertices[b].position - pa, vertices[c].position - pa);
        const Vector3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        // A negative dot product means the corners run the wrong way round for the summed normals;
        // swapping two of them reverses the face.
        if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
        indices.insert(indices.end(), {a, b, c});
    }
    // Corners go around the rim, and both triangles share the diagonal from a to c.
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A grid of (nu + 1) x (nv + 1) vertices; `place` maps (u, v) in [0, 1] to position and normal.
    template <class Place>
    void Grid(int nu, int nv, Place place) {
        // Indices are offset by what is already stored, so several grids can share one Builder.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (int j = 0; j <= nv; ++j)
            for (int i = 0; i <= nu; ++i) {
                // Both ends are included, so on a closed shape the last column repeats the first
                // one's positions with u = 1 and the texture does not run backwards across the
                // seam.
                const Vector2 uv(float(i) / float(nu), float(j) / float(nv));
                Vector3 p, n;
                place(uv, &p, &n);
                // The texture's v is flipped against the grid's: row 0 gets 1 and the last row
                // gets 0.
                Add(p, n, Vector2(uv.x, 1.0f - uv.y));
            }
        const uint32_t row = static_cast<uint32_t>(nu + 1);
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i) {
                // With nu = 2 a row holds 3 vertices, so cell (1, 1) has a = base + 4 and corners
                // 4, 5, 8, 7 past base.
                const uint32_t a = base + static_cast<uint32_t>(j) * row + static_cast<uint32_t>(i);
                Quad(a, a + 1, a + row + 1, a + row);
            }
    }
    std::shared_ptr<Mesh> Build() { return Mesh::Create(std::move(vertices), std::move(indices)); }
};

// The six faces of a box as grids: each face has a normal axis and two in-plane axes.
struct Face {
    Vector3 normal, u, v;
};
constexpr int kFaceCount = 6;
const Face kFaces[kFaceCount] = {
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
};

// Only a face axis along z is subdivided. For segmentsZ = 4 the top is a 1 x 4 grid, the x sides
// are 4 x 1 and the z ends stay single cells.
int SegmentsAlong(const Vector3& axis, int segmentsZ) { return axis.z != 0.0f ? std::max(1, segmentsZ) : 1; }

}  // namespace

std::shared_ptr<Mesh> MeshBuilder::Box(const Vector3& size, int segmentsZ) {
    Builder b;
    const Vector3 h = size * 0.5f;
    for (const Face& f : kFaces) {
        // Maps uv to -1..1 on the two in-plane axes, then scales by the half size per component:
        // for size (2, 4, 6), uv (0, 1) on the top face gives (-1, 2, 3). Faces share no vertices,
        // which keeps the edges hard.
        b.Grid(SegmentsAlong(f.u, segmentsZ), SegmentsAlong(f.v, segmentsZ), [&](Vector2 uv, Vector3* p, Vector3* n) {
            *p = (f.normal + f.u * (uv.x * 2.0f - 1.0f) + f.v * (uv.y * 2.0f - 1.0f)) * h;
            *n = f.normal;
        });
    }
    return b.Build();
}

// A box face split so its flat middle is one cell and each rounded edge has `corner` cells; every
// point is then pushed out from the inner box by the radius.
std::shared_ptr<Mesh> MeshBuilder::RoundedBox(const Vector3& size, float radius, int cornerSegments) {
    Builder b;
    const Vector3 h = size * 0.5f;
    // A radius above the smallest half extent would turn the inner box inside out.
    const float r = std::clamp(radius, 0.0f, std::min({h.x, h.y, h.z}));
    const Vector3 inner = h - Vector3(r);
    const int c = std::max(1, cornerSegments);
    const int n = 2 * c + 1;
    // Spaces grid lines unevenly. With c = 2, half = 1 and in = 0.6, the steps 0 to 5 land on -1,
    // -0.8, -0.6, 0.6, 0.8 and 1. Rounding t * n recovers the whole step number from the fraction.
    auto coordinate = [&](float t, float half, float in) {
        const int i = static_cast<int>(std::lround(t * n));
        if (i <= c) return -half + (half - in) * float(i) / float(c);
        if (i >= c + 1) return in + (half - in) * float(i - c - 1) / float(c);
        return 0.0f;
    };
    for (const Face& f : kFaces) {
        b.Grid(n, n, [&](Vector2 uv, Vector3* p, Vector3* nrm) {
            const Vector3 ua = glm::abs(f.u), va = glm::abs(f.v);
            const float cu = coordinate(uv.x, glm::dot(ua, h), glm::dot(ua, inner));
            const float cv = coordinate(uv.y, glm::dot(va, h), glm::dot(va, inner));
            const Vector3 onBox = f.normal * h + f.u * cu + f.v * cv;
            // The nearest point of the inner box is the centre of rounding. On the flat middle the
            // offset is along the face normal; near edges it tilts, and neighbouring faces get the
            // same normal where they meet, so shading runs on smoothly. With radius 0 the offset
            // vanishes and the face normal is used.
            const Vector3 core = glm::clamp(onBox, -inner, inner);
            const Vector3 out = onBox - core;
            *nrm = glm::length(out) > 1e-6f ? glm::normalize(out) : f.normal;
            *p = core + *nrm * r;
        });
    }
    return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Cylinder(float radius, float height, int sides) {
    Builder b;
    sides = std::max(3, sides);
    const float h = height * 0.5f;
    b.Grid(sides, 1, [&](Vector2 uv, Vector3* p, Vector3* n) {
        const float a = uv.x * glm::two_pi<float>();
        *n = Vector3(std::cos(a), 0.0f, std::sin(a));
        *p = *n * radius + Vector3(0.0f, -h + uv.y * height, 0.0f);
    });
    // The caps have their own vertices because their normals point along y, while the wall's point
    // outwards; sharing them would blur the rim.
    for (float y : {h, -h}) {
        const Vector3 n(0.0f, y > 0 ? 1.0f : -1.0f, 0.0f);
        const uint32_t centre = b.Add({0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        for (int i = 0; i <= sides; ++i) {
            const float a = float(i) / float(sides) * glm::two_pi<float>();
            b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        // The rim holds sides + 1 points after the centre, so the last triangle ends at centre +
        // sides + 1, the repeated first point.
        for (int i = 0; i < sides; ++i)
            b.Triangle(centre, centre + 1 + static_cast<uint32_t>(i), centre + 2 + static_cast<uint32_t>(i));
    }
    return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Sphere(float radius, int sides, int rings) {
    // A capsule as tall as its diameter has no straight part. The rings are split between the two
    // caps, at least 2 each: 9 rings give 4 per cap.
    return Capsule(radius, 2.0f * radius, sides, std::max(2, rings / 2));
}

// Latitude rings from the top pole to the bottom one; the two hemispheres sit apart by the
// straight part, and the equator is doubled so the middle is a cylinder.
std::shared_ptr<Mesh> MeshBuilder::Capsule(float radius, float height, int sides, int capRings) {
    Builder b;
    sides = std::max(3, sides);
    capRings = std::max(1, capRings);
    // A height below the diameter leaves no straight part, so the result is a full sphere, taller
    // than asked.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    const int rows = 2 * capRings + 1;
    b.Grid(sides, rows, [&](Vector2 uv, Vector3* p, Vector3* n) {
        // Row 0 is the bottom pole. With capRings = 2 the rows 0 to 5 have latitudes -90, -45, 0,
        // 0, 45 and 90 degrees; the two zeros are the ends of the straight part.
        const int row = static_cast<int>(std::lround(uv.y * rows));
        const bool top = row > capRings;
        const int fromEquator = top ? row - capRings - 1 : capRings - row;
        const float lat = float(fromEquator) / float(capRings) * glm::half_pi<float>() * (top ? 1.0f : -1.0f);
        const float a = uv.x * glm::two_pi<float>();
        *n = Vector3(std::cos(lat) * std::cos(a), std::sin(lat), std::cos(lat) * std::sin(a));
        *p = *n * radius + Vector3(0.0f, top ? straight : -straight, 0.0f);
    });
    return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Plane(float width, float depth, int segmentsX, int segmentsZ) {
    Builder b;
    // Centred on the origin in the xz plane, with upward normals that make Triangle wind it to
    // face up.
    b.Grid(std::max(1, segmentsX), std::max(1, segmentsZ), [&](Vector2 uv, Vector3* p, Vector3* n) {
        *p = Vector3((uv.x - 0.5f) * width, 0.0f, (uv.y - 0.5f) * depth);
        *n = Vector3(0.0f, 1.0f, 0.0f);
    });
    return b.Build();
}

std::shared_ptr<Mesh> MeshBuilder::Merge(const std::vector<Part>& parts) {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    size_t vertexTotal = 0, indexTotal = 0;
    // Parts without a mesh are skipped here and below. The counts are available without bringing
    // packed data back.
    for (const Part& part : parts)
        if (part.mesh) {
            vertexTotal += part.mesh->vertexCount();
            indexTotal += part.mesh->indexCount();
        }
    vertices.reserve(vertexTotal);
    indices.reserve(indexTotal);
    for (const Part& part : parts) {
        if (!part.mesh) continue;
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        // The inverse transpose keeps normals perpendicular under uneven scale; it needs a
        // transform that flattens no axis to zero.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(part.transform));
        // Works on a copy of each vertex, since the source mesh may be shared.
        for (Vertex v : part.mesh->vertices()) {
            v.position = Vector3(part.transform * Vector4(v.position, 1.0f));
            v.normal = glm::normalize(normalMatrix * v.normal);
            v.color *= part.color;
            vertices.push_back(v);
        }
        // A mirroring transform turns faces inside out; swapping two corners turns them back.
        const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
        const auto& src = part.mesh->indices();
        // Each index moves by base: after a part of 24 vertices, index 3 becomes 27. Leftover
        // indices that make no full triangle are dropped.
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            indices.push_back(base + src[i]);
            indices.push_back(base + src[mirrored ? i + 2 : i + 1]);
            indices.push_back(base + src[mirrored ? i + 1 : i + 2]);
        }
    }
    return Mesh::Create(std::move(vertices), std::move(indices));
}

}  // namespace kv
