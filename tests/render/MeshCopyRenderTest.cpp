#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "platform/render/GlContext.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace kv {
namespace {

const Color kRed(1, 0, 0, 1), kGreen(0, 1, 0, 1), kYellow(1, 1, 0, 1);

bool SameData(const std::vector<Vertex>& a, const std::vector<Vertex>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].position != b[i].position || a[i].normal != b[i].normal || a[i].uv != b[i].uv || a[i].color != b[i].color)
            return false;
    return true;
}

GameObject* AddMesh(const std::shared_ptr<Mesh>& mesh, const Vector3& position, const Color& color) {
    GameObject* go = GameObject::Create("Mesh");
    go->transform()->SetPosition(position);
    auto material = Material::Create(color);
    material->lit = false;
    go->AddComponent<MeshRenderer>(mesh, material);
    return go;
}

// A drawn mesh frees its CPU copy; reading it gives back exactly what was uploaded.
TEST_F(RenderTest, ADrawnMeshFreesItsCopyAndReadsTheSameDataBack) {
    AddCamera({0, 0, -10});
    auto mesh = MeshBuilder::Sphere(1.5f, 12, 8);
    const std::vector<Vertex> vertices = mesh->vertices();
    const std::vector<uint32_t> indices = mesh->indices();
    AddMesh(mesh, {0, 0, 0}, kRed);
    const size_t before = Mesh::SavedBytes();
    Draw();
    EXPECT_TRUE(SameColor(PixelAt(32, 32), kRed));
    EXPECT_FALSE(mesh->hasCpuCopy());
    EXPECT_EQ(Mesh::SavedBytes() - before, vertices.size() * sizeof(Vertex) + indices.size() * sizeof(uint32_t));
    EXPECT_EQ(mesh->vertexCount(), vertices.size());
    EXPECT_EQ(mesh->indexCount(), indices.size());
    EXPECT_TRUE(SameData(mesh->vertices(), vertices));
    EXPECT_EQ(mesh->indices(), indices);
    EXPECT_TRUE(mesh->hasCpuCopy());
    EXPECT_EQ(Mesh::SavedBytes(), before);
    // Read back in the middle of drawing: the next frame still draws it, and what it bound stays.
    Draw();
    EXPECT_TRUE(SameColor(PixelAt(32, 32), kRed));
}

// What the renderer reads per frame (index counts, bounds for culling) needs no copy; a mesh
// made from drawn parts, and a changed mesh, come out right.
TEST_F(RenderTest, MeshesFromDrawnPartsAndChangedMeshesAreBuiltFromTheRightData) {
    AddCamera({0, 0, -10});
    auto box = MeshBuilder::Box(Vector3(1.0f));
    AddMesh(box, {-3, 0, 0}, kRed);
    Draw();
    ASSERT_FALSE(box->hasCpuCopy());
    auto merged = MeshBuilder::Merge({{box, Matrix4(1.0f), Color(1.0f)}, {box, glm::translate(Matrix4(1.0f), {2, 0, 0}), Color(1.0f)}});
    EXPECT_EQ(merged->vertexCount(), 2 * box->vertexCount());
    EXPECT_NEAR(merged->boundsCenter().x, 1.0f, 1e-4f);
    AddMesh(merged, {1, 0, 0}, kGreen);
    // Changing a released mesh uploads the new data.
    auto quad = MeshBuilder::Box(Vector3(1.0f));
    AddMesh(quad, {0, 3, 0}, kYellow);
    Draw();
    Vector2 green;
    int greenCount = 0;
    ASSERT_TRUE(Centroid(kGreen, &green, &greenCount));
    EXPECT_GT(green.x, 32.0f);
    std::vector<Vertex> bigger = quad->vertices();
    for (Vertex& v : bigger) v.position *= 2.0f;
    int yellowBefore = 0;
    Vector2 yellow;
    ASSERT_TRUE(Centroid(kYellow, &yellow, &yellowBefore));
    quad->SetData(bigger, quad->indices());
    EXPECT_TRUE(quad->hasCpuCopy());
    Draw();
    int yellowAfter = 0;
    ASSERT_TRUE(Centroid(kYellow, &yellow, &yellowAfter));
    EXPECT_GT(yellowAfter, yellowBefore * 3);
    EXPECT_FALSE(quad->hasCpuCopy());
}

TEST_F(RenderTest, AMeshThatKeepsItsCopyKeepsIt) {
    AddCamera({0, 0, -10});
    auto mesh = MeshBuilder::Box(Vector3(2.0f));
    mesh->KeepCpuCopy(true);
    AddMesh(mesh, {0, 0, 0}, kRed);
    Draw();
    EXPECT_TRUE(SameColor(PixelAt(32, 32), kRed));
    EXPECT_TRUE(mesh->hasCpuCopy());
}

// A mesh that waits undrawn (a pooled object) is packed after a few frames; reading it or
// drawing it brings back exactly what was made.
TEST_F(RenderTest, AnUndrawnMeshIsPackedAndComesBackWhole) {
    AddCamera({0, 0, -10});
    auto mesh = MeshBuilder::Sphere(1.5f, 16, 12);
    const std::vector<Vertex> vertices = mesh->vertices();
    const std::vector<uint32_t> indices = mesh->indices();
    GameObject* pooled = AddMesh(mesh, {0, 0, 0}, kRed);
    pooled->SetActive(false);
    const size_t before = Mesh::SavedBytes();
    for (int frame = 0; frame < 6 && mesh->copy() == Mesh::Copy::kLists; ++frame) Draw();
    ASSERT_EQ(mesh->copy(), Mesh::Copy::kPacked);
    const size_t listBytes = vertices.size() * sizeof(Vertex) + indices.size() * sizeof(uint32_t);
    const size_t packed = Mesh::SavedBytes();
    EXPECT_GT(packed - before, listBytes / 2) << "packing saves most of the lists";
    EXPECT_EQ(mesh->vertexCount(), vertices.size());
    EXPECT_TRUE(SameData(mesh->vertices(), vertices));
    EXPECT_EQ(mesh->indices(), indices);
    EXPECT_LT(Mesh::SavedBytes(), packed - listBytes / 2) << "unpacked, it holds its lists again";
    for (int frame = 0; frame < 6 && mesh->copy() == Mesh::Copy::kLists; ++frame) Draw();
    ASSERT_EQ(mesh->copy(), Mesh::Copy::kPacked) << "packed again after another wait";
    // Taken from the pool: drawn straight from the packed data.
    pooled->SetActive(true);
    Draw();
    EXPECT_TRUE(SameColor(PixelAt(32, 32), kRed));
    EXPECT_EQ(mesh->copy(), Mesh::Copy::kInDriver);
    EXPECT_TRUE(SameData(mesh->vertices(), vertices));
}

TEST_F(RenderTest, AMeshKeptAsListsIsNeitherPackedNorFreed) {
    AddCamera({0, 0, -10});
    auto idle = MeshBuilder::Box(Vector3(2.0f));
    idle->KeepCpuCopy(true);
    AddMesh(idle, {0, 0, 0}, kRed)->SetActive(false);
    for (int frame = 0; frame < 6; ++frame) Draw();
    EXPECT_EQ(idle->copy(), Mesh::Copy::kLists);
}

// The window (and its GL context) closes and a new one opens: meshes whose copies were freed
// take them back before the old context goes, and draw the same in the new one.
TEST_F(RenderTest, MeshesSurviveTheirContextClosingAndANewOneOpening) {
    AddCamera({0, 0, -10});
    auto mesh = MeshBuilder::Cylinder(1.5f, 0.5f, 16);
    const std::vector<Vertex> vertices = mesh->vertices();
    AddMesh(mesh, {0, 0, 0}, kRed)->transform()->SetEulerAngles({90, 0, 0});
    Draw();
    ASSERT_FALSE(mesh->hasCpuCopy());
    const std::vector<uint8_t> first = pixels_;
    auto waiting = MeshBuilder::Sphere(1.0f, 10, 8);
    const std::vector<Vertex> waitingVertices = waiting->vertices();
    AddMesh(waiting, {0, 0, 0}, kGreen)->SetActive(false);
    for (int frame = 0; frame < 6 && waiting->copy() == Mesh::Copy::kLists; ++frame) Draw();
    ASSERT_EQ(waiting->copy(), Mesh::Copy::kPacked);
    int redFirst = 0;
    Vector2 centre;
    ASSERT_TRUE(Centroid(kRed, &centre, &redFirst));

    const uint32_t oldGeneration = GlContext::Generation();
    CloseWindow();
    EXPECT_FALSE(GlContext::Ready());
    EXPECT_TRUE(mesh->hasCpuCopy());
    EXPECT_TRUE(SameData(mesh->vertices(), vertices));
    EXPECT_TRUE(SameData(waiting->vertices(), waitingVertices)) << "a packed mesh needs no context";
    // Without a context (a headless run) new meshes keep their lists.
    auto headless = MeshBuilder::Box(Vector3(1.0f));
    for (int frame = 0; frame < 6; ++frame) engine_->Frame(1.0f / 60.0f);
    EXPECT_EQ(headless->copy(), Mesh::Copy::kLists);

    ASSERT_NO_FATAL_FAILURE(OpenWindow());
    ASSERT_NE(GlContext::Generation(), oldGeneration);
    Draw();
    int redSecond = 0;
    ASSERT_TRUE(Centroid(kRed, &centre, &redSecond));
    EXPECT_EQ(redSecond, redFirst);
    EXPECT_EQ(pixels_, first);
    EXPECT_FALSE(mesh->hasCpuCopy());
}

}  // namespace
}  // namespace kv
