#pragma once
#include <cstdint>
#include <string>

namespace kv {

// Identity of a live engine object: a slot in the object table plus the slot's generation. A
// destroyed object's slot gets a new generation, so every old handle to it reads as null.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    // A copy is a new object with a new identity (clones are never the same object).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId id() const { return id_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The live object with this identity, or null once it has been destroyed.
    static Object* Resolve(ObjectId id);
    static size_t LiveCount();

protected:
    std::string name_;

private:
    ObjectId id_;
};

}  // namespace kv
