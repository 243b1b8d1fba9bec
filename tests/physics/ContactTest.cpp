/*
 * Checks which touches and trigger entries the physics world reports, to whom, and how bodies
 * react to them. Box makes an object with a collider and no body, DynamicBox one that has a body
 * as well, and both carry a ContactRecorder. A test sets up a scene, runs it with Steps and then
 * reads the recorders by kind of event and name of the other object. Most expected positions
 * follow from half sizes: a box one unit high rests with its centre 0.5 above the surface.
 */
#include "PhysicsFixture.h"
#include "platform/core/Layers.h"
#include "platform/core/Time.h"

namespace kv::test {
namespace {

ContactRecorder* Rec(GameObject* go) { return go->GetComponent<ContactRecorder>(); }

TEST_F(PhysicsTest, FallingBoxLandsOnceWithPointsBelowItsCentreAndNormalsUp) {
    // With its centre at -0.5 and a height of 1, the ground has its top at y = 0.
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* box = DynamicBox("Hero", {0, 3, 0}, {1, 1, 1});
    Steps(150);

    EXPECT_NEAR(box->transform()->position().y, 0.5f, 0.05f);
    ASSERT_EQ(Rec(box)->Count("enter", "Ground"), 1);
    const auto* landing = Rec(box)->First("enter");
    ASSERT_FALSE(landing->points.empty());
    for (const ContactPoint& p : landing->points) {
        // The underside lies 0.5 below the centre; -0.4 leaves some slack for the moment of
        // landing.
        EXPECT_LT(p.point.y - box->transform()->position().y, -0.4f);
        EXPECT_GT(p.normal.y, 0.99f);  // from the ground towards the box
    }
    EXPECT_EQ(Rec(ground)->Count("enter", "Hero"), 1);
    // Each side gets the normal that points towards itself, so the ground sees it pointing down.
    EXPECT_LT(Rec(ground)->First("enter")->points[0].normal.y, -0.99f);
    // A box at rest must not flicker between touching and not touching.
    EXPECT_EQ(Rec(box)->Count("exit"), 0);
}

TEST_F(PhysicsTest, SideContactReportsPointsOnThatSide) {
    struct Case {
        float wallX;
        float sign;
    };
    for (const Case c : {Case{3.0f, 1.0f}, Case{-3.0f, -1.0f}}) {
        SCOPED_TRACE(c.wallX);
        GameObject* wall = Box("Wall", {c.wallX, 0, 0}, {1, 4, 4});
        GameObject* box = DynamicBox("Hero", {0, 0, 0}, {1, 1, 1});
        box->GetComponent<Rigidbody>()->SetUseGravity(false);
        box->GetComponent<Rigidbody>()->SetVelocity({c.sign * 5.0f, 0, 0});
        // The wall's near face is 2.5 from the origin and the box reaches 0.5 ahead, so 2 units
        // remain. At 5 units a second that takes 0.4 of the 0.8 seconds run here.
        Steps(40);
        const auto* hit = Rec(box)->First("enter");
        ASSERT_NE(hit, nullptr);
        for (const ContactPoint& p : hit->points) {
            // Taken relative to the box and multiplied by the sign, so one check serves the walls
            // on both sides.
            const Vector3 local = p.point - box->transform()->position();
            EXPECT_GT(local.x * c.sign, 0.4f);
            EXPECT_LT(std::abs(local.y), 0.51f);
            // The normal points from the wall to the box, against the direction of travel.
            EXPECT_NEAR(p.normal.x, -c.sign, 0.01f);
        }
        DestroyImmediate(wall);
        DestroyImmediate(box);
    }
}

TEST_F(PhysicsTest, ContactEndsOnceWhenAMovingPlatformLeaves) {
    GameObject* platform = Box("Platform", {0, -0.5f, 0}, {4, 1, 4});
    GameObject* box = DynamicBox("Hero", {0, 0.6f, 0}, {1, 1, 1});
    Steps(30);
    ASSERT_EQ(Rec(box)->Count("enter", "Platform"), 1);
    for (int i = 0; i < 60; ++i) {  // the track slides away under the hero
        // The platform reaches 2 units from its centre and the hero 0.5, so contact is lost after
        // 2.5 units, about ten steps. The rest of the 15 units shows that the end is reported just
        // once.
        platform->transform()->Translate({0, 0, -0.25f});
        Steps(1);
    }
    EXPECT_EQ(Rec(box)->Count("exit", "Platform"), 1);
    EXPECT_EQ(Rec(platform)->Count("exit", "Hero"), 1);
    EXPECT_LT(box->transform()->position().y, 0.0f);  // nothing holds it up any more
}

TEST_F(PhysicsTest, TriggerFiresOnceOnEntryOnBothSidesAndDoesNotStopTheBody) {
    GameObject* coin = Box("Coin", {0, 0, 10}, {1, 1, 1});
    coin->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* hero = DynamicBox("Hero", {0, 0, 0}, {1, 1, 1});
    hero->GetComponent<Rigidbody>()->SetUseGravity(false);
    // The coin goes from z = 10 to -14. The two boxes overlap for 2 units of that way, about five
    // steps of 0.4, so the entry cannot fall between two steps, and the steps spent inside must
    // not report it again.
    for (int i = 0; i < 60; ++i) {  // the coin rides the track through the hero and beyond
        coin->transform()->Translate({0, 0, -0.4f});
        Steps(1);
    }
    EXPECT_EQ(Rec(hero)->Count("trigger", "Coin"), 1);
    EXPECT_EQ(Rec(coin)->Count("trigger", "Hero"), 1);
    EXPECT_EQ(Rec(hero)->Count("enter"), 0);
    // A collision would have pushed the hero along z; a trigger leaves it where it is.
    EXPECT_NEAR(hero->transform()->position().z, 0.0f, 1e-4f);
}

TEST_F(PhysicsTest, ReenteringATriggerFiresAgain) {
    GameObject* gate = Box("Gate", {0, 0, 0}, {1, 1, 1});
    gate->GetComponent<BoxCollider>()->SetTrigger(true);
    GameObject* hero = DynamicBox("Hero", {0, 0, 0}, {1, 1, 1});
    hero->GetComponent<Rigidbody>()->SetUseGravity(false);
    // The hero starts inside the gate, and that already counts as the first entry.
    Steps(5);
    hero->transform()->SetPosition({5, 0, 0});
    // These steps let the world notice that the hero has left. Moved out and back without them, it
    // would seem to have stayed inside.
    Steps(5);
    hero->transform()->SetPosition({0, 0, 0});
    Steps(5);
    EXPECT_EQ(Rec(hero)->Count("trigger", "Gate"), 2);
}

TEST_F(PhysicsTest, IgnoredLayersNeitherTouchNorReport) {
    Physics::IgnoreLayerCollision(Layers::Hero, Layers::Night);
    // Asked with the layers the other way round, because the setting holds for the pair and not
    // for an order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::Night, Layers::Hero));
    Box("Ghost", {0, -0.5f, 0}, {20, 1, 20}, Layers::Night);
    GameObject* ground = Box("Ground", {0, -10.5f, 0}, {20, 1, 20}, Layers::Terrain);
    GameObject* hero = DynamicBox("Hero", {0, 2, 0}, {1, 1, 1});
    hero->SetLayer(Layers::Hero);
    // The hero has to fall 11.5 units, through the ghost's top at y = 0 to the ground's top at
    // -10. That takes about 1.5 of the 3 seconds.
    Steps(150);
    EXPECT_EQ(Rec(hero)->Count("enter", "Ghost"), 0);
    EXPECT_EQ(Rec(hero)->Count("enter", "Ground"), 1);
    EXPECT_NEAR(hero->transform()->position().y, ground->transform()->position().y + 1.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyMovedByItsTransformPushesDynamicBodies) {
    GameObject* pusher = Box("Pusher", {-2, 0, 0}, {1, 2, 2});
    pusher->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* box = DynamicBox("Box", {0, 0, 0}, {1, 1, 1});
    box->GetComponent<Rigidbody>()->SetUseGravity(false);
    Steps(2);
    // The pusher moves 5 units in all, from -2 to 3, and its face meets the box after the first
    // one. While they touch, the centres are 1.0 apart, half of each box's width, so the limit of
    // 0.9 below allows a little overlap.
    for (int i = 0; i < 50; ++i) {
        pusher->transform()->Translate({0.1f, 0, 0});
        Steps(1);
    }
    // Pushing over many steps is one contact, so each side hears of it once.
    EXPECT_EQ(Rec(box)->Count("enter", "Pusher"), 1);
    EXPECT_EQ(Rec(pusher)->Count("enter", "Box"), 1);
    // It stays ahead of the pusher's face instead of being overrun.
    EXPECT_GT(box->transform()->position().x, pusher->transform()->position().x + 0.9f);
    EXPECT_NEAR(pusher->transform()->position().x, 3.0f, 1e-4f);  // kinematic: never pushed back
}

TEST_F(PhysicsTest, FastBodiesNeverTunnelThroughThinBarriers) {
    struct Case {
        Vector3 velocity;
        Vector3 barrierSize;
        Vector3 barrierPosition;
    };
    // A roll slams the hero down at up to 60 units per second; 150 leaves a wide margin.
    const Case cases[] = {{{0, -60, 0}, {10, 0.05f, 10}, {0, -5, 0}},
                          {{0, -150, 0}, {10, 0.05f, 10}, {0, -5, 0}},
                          {{150, 0, 0}, {0.05f, 10, 10}, {5, 0, 0}},
                          {{0, 0, -150}, {10, 10, 0.05f}, {0, 0, -5}}};
    // At 150 units a second a step of 0.02 seconds covers 3 units, sixty times the barrier's
    // thickness of 0.05. Testing for overlap only at the end of each step would miss it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.velocity.x + c.velocity.y + c.velocity.z);
        GameObject* barrier = Box("Barrier", c.barrierPosition, c.barrierSize);
        GameObject* hero = DynamicBox("Hero", {0, 0, 0}, {1, 1, 1});
        hero->GetComponent<Rigidbody>()->SetUseGravity(false);
        hero->GetComponent<Rigidbody>()->SetVelocity(c.velocity);
        // Even the slowest case would travel 24 units in this time, far past the barrier at 5.
        Steps(20);
        const Vector3 dir = glm::normalize(c.velocity);
        // Measured along the direction of travel, a negative value means that the centre is still
        // on the near side, whichever axis the case uses.
        EXPECT_LT(glm::dot(hero->transform()->position() - c.barrierPosition, dir), 0.0f);
        EXPECT_EQ(Rec(hero)->Count("enter", "Barrier"), 1);
        DestroyImmediate(barrier);
        DestroyImmediate(hero);
    }
}

TEST_F(PhysicsTest, CollidersOnChildrenReportToTheirObjectAndToTheBodyObject) {
    Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* hero = GameObject::Create("Hero");
    hero->transform()->SetPosition({0, 2, 0});
    hero->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    auto* heroRec = hero->AddComponent<ContactRecorder>();
    GameObject* volume = GameObject::Create("Volume", hero->transform());
    // The body sits on the hero and the collider on this child, so both objects have to hear of
    // the landing. Raised by half its height, the volume has its underside level with the hero's
    // origin.
    volume->transform()->SetLocalPosition({0, 0.5f, 0});
    volume->AddComponent<BoxCollider>();
    auto* volumeRec = volume->AddComponent<ContactRecorder>();
    Steps(100);
    EXPECT_EQ(heroRec->Count("enter", "Ground"), 1);
    EXPECT_EQ(volumeRec->Count("enter", "Ground"), 1);
    EXPECT_NEAR(hero->transform()->position().y, 0.0f, 0.05f);  // the volume's bottom rests on y = 0
}

TEST_F(PhysicsTest, DeactivatedCollidersLeaveAndReactivatedOnesReturn) {
    GameObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* hero = DynamicBox("Hero", {0, 0.6f, 0}, {1, 1, 1});
    Steps(30);
    ASSERT_EQ(Rec(hero)->Count("enter", "Ground"), 1);
    ground->SetActive(false);
    Steps(10);
    // Ten steps of free fall are about 0.2 units, which takes the hero from 0.5 to roughly 0.3.
    EXPECT_LT(hero->transform()->position().y, 0.4f);
    EXPECT_EQ(Rec(hero)->Count("exit"), 0);  // a collider that leaves takes its touches along
    // Moved while it is inactive, so it returns with its top at -5, and the hero comes to rest at
    // -4.5.
    ground->transform()->SetPosition({0, -5.5f, 0});
    ground->SetActive(true);
    Steps(100);
    // The ground that came back counts as a new touch, although it is the same object.
    EXPECT_EQ(Rec(hero)->Count("enter", "Ground"), 2);
    EXPECT_NEAR(hero->transform()->position().y, -4.5f, 0.05f);
    // Returning must not add the ground a second time.
    EXPECT_EQ(world_->colliderCount(), 2u);
}

TEST_F(PhysicsTest, CallbacksArriveInJoiningOrder) {
    Box("Ground", {0, -0.5f, 0}, {40, 1, 40});
    std::vector<std::string> order;
    class Order final : public Component {
        KV_COMPONENT(Order)
    public:
        std::vector<std::string>* out = nullptr;
        void OnCollisionEnter(const ContactInfo&) override { out->push_back(gameObject()->name()); }
    };
    for (const char* name : {"A", "B", "C"}) {
        // The boxes start at the same height and so land in the same step. Their x positions are
        // 0, 5 and -5, so an order taken from position would give C, A, B, or the reverse, and not
        // the order of joining.
        GameObject* go = DynamicBox(name, {std::string(name) == "B" ? 5.0f : std::string(name) == "C" ? -5.0f : 0.0f, 1, 0}, {1, 1, 1});
        go->AddComponent<Order>()->out = &order;
    }
    Steps(60);
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C"}));
}

}  // namespace
}  // namespace kv::test
