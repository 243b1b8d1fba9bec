#pragma once
#include <any>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace kv {

// A scene object: a name, a layer, an active flag, a Transform and components. Objects are owned
// by the engine; code keeps Ref<GameObject> handles, never raw pointers across frames.
class GameObject final : public Object {
public:
    // Creates an active root object in the current scene.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The first active object with this name, searched over every root's tree.
    static GameObject* Find(std::string_view name);

    Transform* transform() { return transform_; }
    const Transform* transform() const { return transform_; }

    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform_->children())
            if (T* t = c->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(includeInactive, &out);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = transform_; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named method on every component of this object that has it (the object must be
    // active). Logs when no component takes the message.
    void SendMessage(const std::string& method, const std::any& arg = {});
    // The same without the log line; true when a component took the message.
    bool TrySendMessage(const std::string& method, const std::any& arg = {});
    // Calls the named method on every component that has it, the object shown or hidden (a closed
    // dialog takes a new language or a reset). Logs when no component answers; true when one did.
    bool CallOnComponents(const std::string& method, const std::any& arg = {});
    // The one log line of a named call that nothing on this object answers.
    void LogNoReceiver(const std::string& method) const;

    // Destroyed objects read as null through every Ref; the engine frees them at the end of frame.
    bool destroyed() const { return destroyPending_; }

    ~GameObject() override;

private:
    // Calls `method` on every component that registers it; false when none does.
    bool Dispatch(const std::string& method, const std::any& arg);
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend GameObject* Instantiate(const GameObject*, Transform*);
    friend void DontDestroyOnLoad(GameObject*);
    friend class SceneManager;
    GameObject();
    static GameObject* CloneTree(const GameObject* src, Transform* parent,
                                 std::unordered_map<uint64_t, ObjectId>* ids);
    Component* Attach(std::unique_ptr<Component> c);
    void OnParentChanged(bool wasRoot);
    template <class T>
    void CollectInChildren(bool includeInactive, std::vector<T*>* out) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out->push_back(t);
        for (Transform* c : transform_->children()) c->gameObject()->CollectInChildren<T>(includeInactive, out);
    }

    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool keepAlive_ = false;
    size_t engineSlot_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

// Clones an object tree with all its components. References inside the tree point to the clones;
// references outside it are kept. The clone is named "<name>(Clone)".
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// Clones the component's object and returns the matching component of the clone.
template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
    const GameObject* go = component->gameObject();
    size_t index = 0;
    while (go->components()[index].get() != component) ++index;
    return static_cast<T*>(Instantiate(go, parent)->components()[index].get());
}

// Destroys at the end of the frame (or after `delay` seconds of scaled time).
void Destroy(GameObject* object, float delay = 0.0f);
void Destroy(Component* component, float delay = 0.0f);
// Destroys at once (content building, tests).
void DestroyImmediate(GameObject* object);
// Keeps a root object alive when another scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace kv
