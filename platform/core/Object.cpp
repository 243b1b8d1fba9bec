/*
 * Gives each engine object an identity in a shared table for as long as it lives. Construction
 * takes a slot, destruction releases it, and Resolve turns a stored identity back into a pointer.
 */
#include "platform/core/Object.h"

#include <vector>

namespace kv {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct ObjectTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: a zero handle is null
    std::vector<uint32_t> free;
    size_t live = 0;

    ObjectId Add(Object* o) {
        uint32_t index;
        if (!free.empty()) {
            // Freed slots are reused, last freed first, and keep the generation that Remove
            // raised.
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = o;
        ++live;
        return ObjectId{index, slots[index].generation};
    }

    void Remove(ObjectId id) {
        Slot& s = slots[id.index];
        s.object = nullptr;
        // Makes old handles stale: after an object at generation 1 goes, the slot's next occupant
        // has generation 2 and the old id resolves to null.
        ++s.generation;
        free.push_back(id.index);
        --live;
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

}  // namespace

Object::Object() : id_(Table().Add(this)) {}
Object::Object(const Object& other) : name_(other.name_), id_(Table().Add(this)) {}
Object::~Object() { Table().Remove(id_); }

Object* Object::Resolve(ObjectId id) {
    const ObjectTable& t = Table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() { return Table().live; }

}  // namespace kv
