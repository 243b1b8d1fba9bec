/*
 * Checks raycasts, sphere overlaps and collider bounds against shapes placed so that each expected
 * number follows from a centre and half a size. Most tests query without running a step, so they
 * also rely on new colliders being visible to queries at once. Masks, the trigger flag and the
 * maximum distance narrow what a query may return.
 */
#include <algorithm>

#include "PhysicsFixture.h"
#include "platform/core/Layers.h"
#include "platform/physics/CapsuleCollider.h"

namespace kv::test {
namespace {

TEST_F(PhysicsTest, RayReportsTheNearestHitWithPointNormalAndDistance) {
    GameObject* floor = Box("Floor", {0, -1, 0}, {10, 1, 10}, Layers::Terrain);
    RaycastHit hit;
    // The direction has length 2, yet the distance is expected in world units: the floor's top is
    // at -1 + 0.5 = -0.5, which is 5.5 below the start. The same ray limited to 5.0 therefore
    // stops half a unit short.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -2, 0}, &hit));
    EXPECT_EQ(hit.gameObject, floor);
    EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, -0.5f, 1e-3f);
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, &hit, 5.0f));  // too short
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, 1, 0}, &hit));
}

TEST_F(PhysicsTest, RaysRespectLayerMasks) {
    Box("Barrier", {0, 0, 0}, {1, 1, 1}, Layers::Barrier);
    Box("Terrain", {0, -3, 0}, {1, 1, 1}, Layers::Terrain);
    struct Case {
        unsigned mask;
        const char* expected;  // null: no hit
    };
    // The barrier's top at y = 0.5 is nearer than the terrain's at -2.5, so it wins whenever its
    // layer is in the mask. With only Terrain in the mask the ray passes through the barrier.
    const Case cases[] = {{Layers::Everything, "Barrier"},
                          {Layers::Mask(Layers::Terrain), "Terrain"},
                          {Layers::Mask(Layers::Barrier) | Layers::Mask(Layers::Terrain), "Barrier"},
                          {Layers::Mask(Layers::Default), nullptr}};
    for (const Case& c : cases) {
        RaycastHit hit;
        const bool found = Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit, Physics::kInfinity, c.mask);
        ASSERT_EQ(found, c.expected != nullptr) << c.mask;
        if (found) {
            EXPECT_EQ(hit.gameObject->name(), c.expected);
        }
    }
}

TEST_F(PhysicsTest, RaysSkipTheColliderTheyStartInAndOptionallyTriggers) {
    Box("Self", {0, 0, 0}, {1, 2, 1});
    GameObject* coin = Box("Coin", {0, -2, 0}, {1, 1, 1});
    coin->GetComponent<BoxCollider>()->SetTrigger(true);
    Box("Ground", {0, -5, 0}, {4, 1, 4});
    RaycastHit hit;
    // The ray starts at the centre of Self, which must not be reported. The next top face below is
    // the coin's at -1.5; once the last argument excludes triggers, the ground's at -4.5 is hit
    // instead.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject->name(), "Coin");
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, -1, 0}, &hit, Physics::kInfinity, Layers::Everything, false));
    EXPECT_EQ(hit.gameObject->name(), "Ground");
}

TEST_F(PhysicsTest, QueriesSeeCollidersWhereTheirTransformsAreNow) {
    GameObject* box = Box("Moving", {0, 0, 50}, {1, 1, 1});
    // The step runs with the box at z = 50, so a query using that old position would miss it.
    Steps(1);
    box->transform()->SetPosition({0, 0, 0});  // moved in Update, no step since
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject, box);
    GameObject* parent = GameObject::Create("Segment");
    GameObject* child = Box("Child", {0, 0, 0}, {1, 1, 1});
    child->transform()->SetParent(parent->transform());
    parent->transform()->SetPosition({20, 0, 0});  // moving a parent moves the child's volume
    ASSERT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, &hit));
    EXPECT_EQ(hit.gameObject, child);
}

TEST_F(PhysicsTest, OverlapFindsExactlyTheCollidersInRange) {
    // Unit boxes along x: the sphere of radius 3 at the origin reaches faces up to x = 3.
    for (int i = 0; i <= 6; ++i) Box("B" + std::to_string(i), {static_cast<float>(i), 0, 0}, {0.5f, 0.5f, 0.5f});
    GameObject* ball = GameObject::Create("Ball");
    // The centre is 3.4 away but the near side is at 2.9, within the radius of 3, so the ball
    // counts by its surface. In the same way B3 starts at x = 2.75 and counts, while B4 starts at
    // 3.75 and does not.
    ball->transform()->SetPosition({0, 0, -3.4f});
    ball->AddComponent<SphereCollider>()->SetRadius(0.5f);
    GameObject* pill = GameObject::Create("Pill");
    pill->transform()->SetPosition({0, 4.5f, 0});
    pill->AddComponent<CapsuleCollider>()->SetHeight(4.0f);  // reaches down to y = 2.5

    std::vector<std::string> names;
    for (Collider* c : Physics::OverlapSphere({0, 0, 0}, 3.0f)) names.push_back(c->gameObject()->name());
    // Sorting keeps the check independent of the order in which the query returns colliders.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"B0", "B1", "B2", "B3", "Ball", "Pill"}));

    std::vector<Collider*> reused;
    // This sphere lies wholly inside B6, which spans 5.75 to 6.25, so an overlap needs no crossing
    // of faces.
    EXPECT_EQ(Physics::OverlapSphere({6, 0, 0}, 0.1f, &reused), 1);
    EXPECT_EQ(reused[0]->gameObject()->name(), "B6");
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 3.0f, &reused, Layers::Mask(Layers::Barrier)), 0);
}

TEST_F(PhysicsTest, BoundsFollowTheTransformAndContainPoints) {
    GameObject* go = Box("Box", {1, 2, 3}, {2, 4, 6});
    go->transform()->SetLocalScale({2, 1, 1});
    go->transform()->SetEulerAngles({0, 90, 0});  // x and z swap
    // The scale makes the size 4, 4, 6, with half sizes 2, 2, 3; the quarter turn about y swaps x
    // and z to give 3, 2, 2. Around the centre (1, 2, 3) the box spans x -2 to 4, y 0 to 4 and z 1
    // to 5, which the points below probe.
    const Bounds b = go->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.extents.x, 3.0f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2.0f, 1e-4f);
    EXPECT_TRUE(b.Contains({4, 2, 3}));  // on the face
    EXPECT_TRUE(b.Contains({1, 0.1f, 1.1f}));
    EXPECT_FALSE(b.Contains({4.01f, 2, 3}));
    EXPECT_FALSE(b.Contains({1, 2, 5.1f}));
}

}  // namespace
}  // namespace kv::test
