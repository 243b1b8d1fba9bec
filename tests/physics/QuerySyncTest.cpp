/*
 * Checks that raycasts between physics steps see changes made since the last query. Each case
 * starts with a box at x = 0 under a holder, applies one change that brings a box over x = 5, and
 * looks there without stepping. The cases share one world, so each destroys its objects before the
 * next begins.
 */
#include <functional>

#include "PhysicsFixture.h"

namespace kv::test {
namespace {

bool HitsAt(float x, const char* name) {
    RaycastHit hit;
    return Physics::Raycast({x, 10, 0}, {0, -1, 0}, &hit) && hit.gameObject->name() == name;
}

// Queries between steps see every change made since the last query, however it was made: the
// world skips its sync only when nothing moved, joined or changed parent in between.
TEST_F(PhysicsTest, AQueryBetweenStepsSeesWhatMovedSinceTheLastOne) {
    struct Case {
        const char* what;
        std::function<void(GameObject* box, GameObject* holder)> change;
    };
    // Scaling the holder by 12 stretches the unit box to x = -6 to 6, so it covers x = 5 without
    // its centre moving.
    const Case cases[] = {
        {"the box moved", [](GameObject* box, GameObject*) { box->transform()->SetPosition({5, 0, 0}); }},
        {"its parent moved", [](GameObject*, GameObject* holder) { holder->transform()->SetPosition({5, 0, 0}); }},
        {"moved under another parent",
         [](GameObject* box, GameObject*) {
             GameObject* other = GameObject::Create("Other");
             other->transform()->SetPosition({5, 0, 0});
             // With false the box keeps its local position of 0 and lands at x = 5; keeping its
             // world position would leave it at 0.
             box->transform()->SetParent(other->transform(), false);
         }},
        {"its parent grew wide",
         [](GameObject*, GameObject* holder) { holder->transform()->SetLocalScale({12, 1, 1}); }},
        {"it was disabled and another enabled there",
         [this](GameObject* box, GameObject*) {
             box->SetActive(false);
             Box("Box", {5, 0, 0}, {1, 1, 1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* holder = GameObject::Create("Holder");
        GameObject* box = Box("Box", {0, 0, 0}, {1, 1, 1});
        box->transform()->SetParent(holder->transform(), true);
        Steps(1);
        // These queries also bring the world up to date before the change, so the later hit
        // depends on the change being noticed.
        ASSERT_TRUE(HitsAt(0, "Box"));
        ASSERT_FALSE(HitsAt(5, "Box"));
        c.change(box, holder);
        EXPECT_TRUE(HitsAt(5, "Box"));
        EXPECT_TRUE(HitsAt(5, "Box")) << "a second query with nothing moved in between";
        engine_->DestroyAll();
        Steps(1);
    }
}

}  // namespace
}  // namespace kv::test
