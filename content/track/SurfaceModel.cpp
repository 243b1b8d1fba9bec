/*
 * Collects boxes under their surface and turns each group into one renderer. AddBox maps the
 * texture while the box is still centred on its origin, then files it with its placement and
 * colour. AttachTo merges the stored parts without changing them, so it can run on a const model.
 */
#include "content/track/SurfaceModel.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace kv {

void SurfaceModel::ProjectUv(Mesh& box, Surface surface, const Vector3& size) {
    if (surface == Surface::plain) return;
    const float tile = TrackTextures::Tile(surface);
    const bool fit = TrackTextures::FitsHeight(surface);
    std::vector<Vertex> vertices = box.vertices();
    for (Vertex& v : vertices) {
        const Vector3 p = v.position, n = glm::abs(v.normal);
        // Ties go to the top first, then to the side, so a slanted normal still gets exactly one
        // mapping.
        const bool top = n.y >= n.x && n.y >= n.z;
        const bool side = !top && n.x >= n.z;  // faces looking across the track
        if (fit) {
            // Runs from 0 at the upper edge to 1 at the lower: for a height of 3, p.y = 1.5 gives
            // 0 and -1.5 gives 1.
            const float height = 0.5f - p.y / size.y;
            if (top)
                v.uv = {0.2f, 0.02f};  // the plain body colour of the roof edge
            else if (side)
                v.uv = {p.z / tile, height};
            else
                v.uv = {0.02f + (p.x / size.x + 0.5f) * 0.36f, height};  // the cab: one wide window
            continue;
        }
        if (top)
            v.uv = Vector2(p.x, p.z) / tile;
        else if (side)
            v.uv = Vector2(p.z, -p.y) / tile;
        else
            v.uv = Vector2(p.x, -p.y) / tile;
    }
    box.SetData(std::move(vertices), box.indices());
}

void SurfaceModel::AddBox(Surface surface, const Vector3& size, const Matrix4& placement, const Color& color,
                          int segmentsZ) {
    std::shared_ptr<Mesh> mesh = MeshBuilder::Box(size, segmentsZ);
    ProjectUv(*mesh, surface, size);
    // Groups stay in order of first use, and that order decides which surface AttachTo draws on
    // the target itself.
    for (auto& [s, parts] : groups_)
        if (s == surface) {
            parts.push_back({mesh, placement, color});
            return;
        }
    groups_.push_back({surface, {{mesh, placement, color}}});
}

void SurfaceModel::AttachTo(GameObject* target) const {
    for (size_t i = 0; i < groups_.size(); ++i) {
        const auto& [surface, parts] = groups_[i];
        GameObject* holder = target;
        if (i > 0) {
            holder = GameObject::Create("Surface " + std::to_string(i), target->transform());
            holder->SetLayer(target->layer());
        }
        holder->AddComponent<MeshRenderer>(MeshBuilder::Merge(parts), TrackTextures::MaterialFor(surface));
    }
}

}  // namespace kv
