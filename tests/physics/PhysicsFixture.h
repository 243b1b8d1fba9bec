/*
 * Gives physics tests an engine, a world, helpers that create box objects and a component that
 * logs their callbacks. A test places objects, advances time with Steps, then reads the log or
 * queries Physics directly.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/ContactInfo.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace kv::test {

// Records every physics callback its object hears.
class ContactRecorder final : public Component {
    KV_COMPONENT(ContactRecorder)
public:
    // Holds the other object's name, not a pointer, so an entry stays readable after that object
    // is destroyed. Only "enter" entries carry points.
    struct Entry {
        std::string kind;  // "enter", "exit", "trigger"
        std::string other;
        std::vector<ContactPoint> points;
    };
    void OnCollisionEnter(const ContactInfo& c) override {
        log.push_back({"enter", c.gameObject->name(), {c.contacts.begin(), c.contacts.end()}});
    }
    void OnCollisionExit(const ContactInfo& c) override { log.push_back({"exit", c.gameObject->name(), {}}); }
    void OnTriggerEnter(Collider* other) override { log.push_back({"trigger", other->gameObject()->name(), {}}); }
    int Count(const std::string& kind, const std::string& other = "") const;
    // Null when the kind was never logged. The pointer goes into log, so a later callback that
    // grows the vector can invalidate it.
    const Entry* First(const std::string& kind) const;
    std::vector<Entry> log;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size, int layer = 0);
    // A dynamic box with a recorder, upright.
    GameObject* DynamicBox(const std::string& name, const Vector3& position, const Vector3& size);
    void Steps(int count) { engine_->RunFrames(count, Time::fixedDeltaTime); }

    // Declared before world_, so default destruction too would end the world first.
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace kv::test
