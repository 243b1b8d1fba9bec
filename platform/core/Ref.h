#pragma once
#include <type_traits>

#include "platform/core/Object.h"

namespace kv {

class RefBase;
namespace detail {
// While a tree is being cloned, every handle copied into the clones is recorded here so it can be
// pointed at the matching clone afterwards.
void RecordClonedRef(RefBase* ref);
bool CloningActive();
}  // namespace detail

class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* o) : id_(o ? o->id() : ObjectId{}) {}
    RefBase(const RefBase& other) : id_(other.id_) {
        if (detail::CloningActive()) detail::RecordClonedRef(this);
    }
    RefBase& operator=(const RefBase& other) = default;

    ObjectId id() const { return id_; }
    void Retarget(ObjectId id) { id_ = id; }
    Object* object() const { return Object::Resolve(id_); }

protected:
    ObjectId id_;
};

// A weak handle to an engine object (a GameObject or a component). It reads as null once the
// object is destroyed; no raw pointer to a scene object is kept across frames.
template <class T>
class Ref : public RefBase {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* o) : RefBase(o) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : RefBase(other) {}

    T* get() const { return static_cast<T*>(object()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    Ref& operator=(const T* o) {
        id_ = o ? o->id() : ObjectId{};
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        id_ = ObjectId{};
        return *this;
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

}  // namespace kv
