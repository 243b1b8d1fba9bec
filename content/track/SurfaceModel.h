#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/track/TrackTextures.h"
#include "platform/render/MeshBuilder.h"

namespace kv {

class GameObject;

// A model of boxes grouped by surface: each surface becomes one merged mesh with its textured
// material, its texture laid on every face in world units so that it repeats evenly over boxes of
// any size (a 40-unit track bed and a 2-unit crate show stones and planks of the same size).
class SurfaceModel {
public:
    using Surface = TrackTextures::Surface;

    void AddBox(Surface surface, const Vector3& size, const Matrix4& placement, const Color& color, int segmentsZ = 1);
    bool empty() const { return groups_.empty(); }
    // The first surface draws on `target` itself, each further one on a child "Surface <n>".
    void AttachTo(GameObject* target) const;

    // Box mapping of a box mesh of `size` centred on its origin: top faces take x and z, side faces
    // the horizontal run and the height; liveries span the height once.
    static void ProjectUv(Mesh& box, Surface surface, const Vector3& size);

private:
    std::vector<std::pair<Surface, std::vector<MeshBuilder::Part>>> groups_;
};

}  // namespace kv
