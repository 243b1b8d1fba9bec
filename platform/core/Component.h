#pragma once
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/MethodTable.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace kv {

class GameObject;
class Transform;
struct ContactInfo;
class Collider;

enum HookBits : uint32_t { kHookUpdate = 1, kHookFixedUpdate = 2, kHookLateUpdate = 4 };

// Which per-frame calls a class overrides, found at compile time so objects without them cost
// nothing per frame.
template <class UpdateFn, class FixedFn, class LateFn>
constexpr uint32_t HookMask() {
    using Base = void (Component::*)();
    return (std::is_same_v<UpdateFn, Base> ? 0u : kHookUpdate) |
           (std::is_same_v<FixedFn, Base> ? 0u : kHookFixedUpdate) |
           (std::is_same_v<LateFn, Base> ? 0u : kHookLateUpdate);
}

// Every concrete component class names itself with this, which makes it clonable by Instantiate.
#define KV_COMPONENT(T)                                                                        \
public:                                                                                        \
    std::unique_ptr<::kv::Component> CloneComponent() const override {                        \
        return std::make_unique<T>(*this);                                                     \
    }                                                                                          \
    const char* TypeName() const override { return #T; }                                       \
    uint32_t Hooks() const override {                                                          \
        return ::kv::HookMask<decltype(&T::Update), decltype(&T::FixedUpdate), decltype(&T::LateUpdate)>(); \
    }

// A piece of behaviour or data attached to a GameObject. Behaviours override the lifecycle calls;
// the engine calls them in the order documented in Engine.cpp.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    virtual std::unique_ptr<Component> CloneComponent() const = 0;
    virtual const char* TypeName() const = 0;
    virtual uint32_t Hooks() const = 0;
    // The names this class can be called by; see MethodTable.
    virtual const MethodTable* Methods() const { return nullptr; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const ContactInfo&) {}
    virtual void OnCollisionExit(const ContactInfo&) {}
    virtual void OnTriggerEnter(Collider*) {}

    GameObject* gameObject() const { return owner_; }
    Transform* transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Named delayed and repeating calls on this component (scaled time).
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;
    bool IsInvoking() const;
    // Calls a named method now; false (and a log line) when this class has no such name.
    bool CallByName(const std::string& method, const std::any& arg = {});

    void StartCoroutine(Routine routine);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool destroying_ = false;
    int32_t hookSlot_[3] = {-1, -1, -1};
};

}  // namespace kv
