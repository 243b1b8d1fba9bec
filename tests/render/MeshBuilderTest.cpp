/*
 * Checks the geometry that MeshBuilder generates. One table of shapes feeds two parameterised
 * tests, one for triangle winding and one for normals, texture coordinates, size and bounds, so a
 * new shape needs only a new row. Separate tests cover what the table cannot show: how many
 * triangles segmenting adds, and how Merge orders and tints its parts.
 */
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <functional>
#include <string>

#include "platform/render/MeshBuilder.h"

namespace kv {
namespace {

struct ShapeCase {
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores.
    std::string name;
    std::function<std::shared_ptr<Mesh>()> make;
    // Half the size on each axis. Shapes must be centred on the origin, because the same value is
    // checked on both sides.
    Vector3 halfExtents;
};

// GoogleTest finds this by its name and prints the shape's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

// Every front face must wind about its outward normal; the renderer culls the other side.
TEST_P(ShapeTest, TrianglesFaceAlongTheirNormals) {
    const auto mesh = GetParam().make();
    const auto& v = mesh->vertices();
    const auto& idx = mesh->indices();
    ASSERT_FALSE(idx.empty());
    ASSERT_EQ(idx.size() % 3, 0u);
    int checked = 0;
    for (size_t i = 0; i < idx.size(); i += 3) {
        // Fatal, because the next line indexes the vertices with these values.
        ASSERT_LT(std::max({idx[i], idx[i + 1], idx[i + 2]}), v.size());
        const Vector3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const Vector3 face = glm::cross(b - a, c - a);
        // A triangle squeezed to a line or point has no usable direction, so it is skipped; the
        // count at the end makes sure that not everything was.
        if (glm::length(face) < 1e-7f) continue;  // the poles of round shapes
        // Corner normals differ on curved shapes, so their sum stands for the outward direction of
        // the whole triangle.
        const Vector3 n = v[idx[i]].normal + v[idx[i + 1]].normal + v[idx[i + 2]].normal;
        EXPECT_GT(glm::dot(face, n), 0.0f) << "triangle " << i / 3;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_P(ShapeTest, UnitNormalsUvsInRangeAndSizeAsAsked) {
    const auto mesh = GetParam().make();
    Vector3 lo(1e9f), hi(-1e9f);
    for (const Vertex& vx : mesh->vertices()) {
        EXPECT_NEAR(glm::length(vx.normal), 1.0f, 1e-4f);
        EXPECT_GE(vx.uv.x, 0.0f);
        EXPECT_LE(vx.uv.x, 1.0f);
        EXPECT_GE(vx.uv.y, 0.0f);
        EXPECT_LE(vx.uv.y, 1.0f);
        lo = glm::min(lo, vx.position);
        hi = glm::max(hi, vx.position);
    }
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(hi[a], GetParam().halfExtents[a], 1e-4f) << "axis " << a;
        EXPECT_NEAR(lo[a], -GetParam().halfExtents[a], 1e-4f) << "axis " << a;
    }
    float farthest = 0.0f;
    for (const Vertex& vx : mesh->vertices()) farthest = std::max(farthest, glm::length(vx.position - mesh->boundsCenter()));
    EXPECT_NEAR(mesh->boundsRadius(), farthest, 1e-4f);
    // The sphere must also be no larger than the one around the shape's box: for the 2 x 4 x 6 box
    // that is sqrt(1 + 4 + 9), about 3.74.
    EXPECT_LE(mesh->boundsRadius(), glm::length(GetParam().halfExtents) + 1e-4f);
}

// Arguments are full sizes or radii, the last column half sizes: the capsule's 3.0 includes its
// caps and gives 1.5. Sixteen sides is a multiple of four, so evenly spaced vertices can touch
// both the x and z extremes; a count that misses them would fall short of the expected size.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(ShapeCase{"box", [] { return MeshBuilder::Box({2, 4, 6}); }, {1, 2, 3}},
                      ShapeCase{"box_segmented", [] { return MeshBuilder::Box({1, 1, 20}, 10); }, {0.5f, 0.5f, 10}},
                      ShapeCase{"rounded_box", [] { return MeshBuilder::RoundedBox({2, 1, 3}, 0.3f, 3); }, {1, 0.5f, 1.5f}},
                      ShapeCase{"cylinder", [] { return MeshBuilder::Cylinder(0.5f, 2.0f, 16); }, {0.5f, 1, 0.5f}},
                      ShapeCase{"sphere", [] { return MeshBuilder::Sphere(1.5f, 16, 10); }, {1.5f, 1.5f, 1.5f}},
                      ShapeCase{"capsule", [] { return MeshBuilder::Capsule(0.5f, 3.0f, 16, 4); }, {0.5f, 1.5f, 0.5f}},
                      ShapeCase{"plane", [] { return MeshBuilder::Plane(4, 8, 2, 5); }, {2, 0, 4}},
                      ShapeCase{"merged_and_mirrored",
                                [] {
                                    const auto box = MeshBuilder::Box(Vector3(1.0f));
                                    // Unit boxes centred at x = 1.5 and -1.5 span -2 to 2. The
                                    // second is mirrored in x, which reverses its winding, so
                                    // Merge must turn those triangles round to pass the winding
                                    // test.
                                    return MeshBuilder::Merge(
                                        {{box, glm::translate(Matrix4(1.0f), {1.5f, 0, 0}), Color(1.0f)},
                                         {box, glm::scale(glm::translate(Matrix4(1.0f), {-1.5f, 0, 0}), {-1, 1, 1}), Color(1.0f)}});
                                },
                                {2, 0.5f, 0.5f}}),
    [](const auto& info) { return info.param.name; });

TEST(MeshBuilderTest, SegmentsAlongZSplitLongFacesForBending) {
    const auto plain = MeshBuilder::Box({1, 1, 20}, 1);
    // The sum below is 4 * 9 * 6 = 216 extra indices; the two end faces must gain none.
    const auto split = MeshBuilder::Box({1, 1, 20}, 10);
    // Four faces run along z; each gains 9 cells of two triangles.
    EXPECT_EQ(split->indices().size() - plain->indices().size(), 4u * 9u * 6u);
}

TEST(MeshBuilderTest, MergeKeepsEveryPartAndTintsItsVertices) {
    const auto box = MeshBuilder::Box(Vector3(1.0f));
    const auto ball = MeshBuilder::Sphere(0.5f);
    const Color red(1, 0, 0, 1);
    const auto merged = MeshBuilder::Merge({{box, Matrix4(1.0f), red}, {ball, glm::translate(Matrix4(1.0f), {0, 3, 0}), Color(1.0f)}});
    ASSERT_EQ(merged->vertices().size(), box->vertices().size() + ball->vertices().size());
    EXPECT_EQ(merged->indices().size(), box->indices().size() + ball->indices().size());
    // The box was passed first and the ball last, so the first and last vertices show that parts
    // keep their order and their own tint.
    EXPECT_EQ(merged->vertices().front().color, red);
    EXPECT_EQ(merged->vertices().back().color, Color(1.0f));
    // The ball has radius 0.5 around y = 3, so any of its vertices lies between 2.5 and 3.5; the
    // tolerance avoids depending on which one comes last.
    EXPECT_NEAR(merged->vertices().back().position.y, 3.0f, 0.6f);
}

}  // namespace
}  // namespace kv
