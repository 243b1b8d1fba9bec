/*
 * Builds a fresh engine and physics world around each test, and the boxes the tests place in it.
 * SetUp and TearDown both reset the layer collisions, which are reached through static Physics
 * calls and not through the world.
 */
#include "PhysicsFixture.h"

#include "platform/core/Time.h"

namespace kv::test {

int ContactRecorder::Count(const std::string& kind, const std::string& other) const {
    int n = 0;
    // An empty other matches every object, so the count covers the whole kind.
    for (const Entry& e : log)
        if (e.kind == kind && (other.empty() || e.other == other)) ++n;
    return n;
}

const ContactRecorder::Entry* ContactRecorder::First(const std::string& kind) const {
    for (const Entry& e : log)
        if (e.kind == kind) return &e;
    return nullptr;
}

void PhysicsTest::SetUp() {
    engine_ = std::make_unique<Engine>();
    Physics::ResetLayerCollisions();
    world_ = std::make_unique<PhysicsWorld>();
}

void PhysicsTest::TearDown() {
    // Objects go while world and engine still exist; then the world goes before the engine, the
    // reverse of SetUp.
    engine_->DestroyAll();
    world_.reset();
    engine_.reset();
    Physics::ResetLayerCollisions();
}

GameObject* PhysicsTest::Box(const std::string& name, const Vector3& position, const Vector3& size, int layer) {
    GameObject* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    go->AddComponent<ContactRecorder>();
    return go;
}

GameObject* PhysicsTest::DynamicBox(const std::string& name, const Vector3& position, const Vector3& size) {
    GameObject* go = Box(name, position, size);
    go->AddComponent<Rigidbody>()->SetFreezeRotation(true);
    return go;
}

}  // namespace kv::test
