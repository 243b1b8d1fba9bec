/*
 * Creates, finds, switches, messages and clones scene objects on top of the engine's object store.
 * activeSelf_ holds an object's own switch, while activeInHierarchy_ also depends on the ancestors
 * and is what lookups and SendMessage test. SetActive and OnParentChanged recompute the second
 * from the first and call the engine only when the result differs. Instantiate depends on its
 * order: copy the tree inactive, point the copied references at the clones, link the parent, and
 * only then activate.
 */
#include "platform/core/GameObject.h"

#include <unordered_map>

#include "platform/core/Debug.h"
#include "platform/core/EngineState.h"

namespace kv {

GameObject::GameObject() {
    name_ = "GameObject";
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->owner_ = this;
    t->awoken_ = true;
    // The transform is always components_[0]. CloneTree relies on this when it starts copying
    // components at index 1.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    GameObject* go = Engine::Current().NewObject();
    go->name_ = std::move(name);
    if (parent) {
        go->transform_->parent_ = parent;
        parent->children_.push_back(go->transform_);
        Transform::NoteHierarchyChange();
        // The flag is set directly, without Activate, because the object holds only its transform
        // so far. Under a hidden parent it becomes false, and Attach then leaves later components
        // asleep.
        go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
    }
    return go;
}

namespace {
GameObject* FindActive(GameObject* go, std::string_view name) {
    // An inactive object ends the search of its whole branch, since its descendants are inactive
    // too.
    if (!go->activeInHierarchy() || go->destroyed()) return nullptr;
    if (go->name() == name) return go;
    for (Transform* c : go->transform()->children())
        if (GameObject* found = FindActive(c->gameObject(), name)) return found;
    return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
    for (GameObject* root : Engine::Current().Roots())
        if (GameObject* found = FindActive(root, name)) return found;
    return nullptr;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyPending_) return;
    activeSelf_ = active;
    const Transform* p = transform_->parent();
    // The own switch is stored even when it has no effect yet. With a hidden parent,
    // SetActive(true) sets activeSelf_ but `now` stays false, so the engine is not called.
    const bool now = active && (!p || p->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) Engine::Current().Activate(this, now);
}

Component* GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->owner_ = this;
    components_.push_back(std::move(c));
    // The component has its owner and its place in the list before this call, so code run by it
    // can already find it through GetComponent.
    if (activeInHierarchy_) Engine::Current().AwakeAndEnable(raw);
    return raw;
}

void GameObject::OnParentChanged(bool) {
    const Transform* p = transform_->parent();
    const bool now = activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    if (now != activeInHierarchy_) Engine::Current().Activate(this, now);
}

void GameObject::LogNoReceiver(const std::string& method) const {
    Debug::Log("SendMessage " + method + " has no receiver! (on " + name() + ")");
}

void GameObject::SendMessage(const std::string& method, const std::any& arg) {
    if (activeInHierarchy_ && !TrySendMessage(method, arg)) LogNoReceiver(method);
}

bool GameObject::Dispatch(const std::string& method, const std::any& arg) {
    bool received = false;
    // Goes by index and reads the size afresh on each pass because a called method may add a
    // component, which can reallocate the vector and would invalidate an iterator. A component
    // added this way is visited as well.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        const MethodTable* table = c->Methods();
        const MethodTable::Call* call = table ? table->Find(method) : nullptr;
        if (!call) continue;
        // Set before the call, so a method that rejects its argument still counts as a receiver
        // and only the wrong type is logged.
        received = true;
        if (!(*call)(*c, arg)) Debug::Log("SendMessage " + method + " got an argument of the wrong type");
    }
    return received;
}

bool GameObject::CallOnComponents(const std::string& method, const std::any& arg) {
    if (destroyPending_) return false;
    if (Dispatch(method, arg)) return true;
    LogNoReceiver(method);
    return false;
}

bool GameObject::TrySendMessage(const std::string& method, const std::any& arg) {
    if (!activeInHierarchy_ || destroyPending_) return false;
    return Dispatch(method, arg);
}

// --- cloning ----------------------------------------------------------------------------------

namespace detail {
namespace {
// Non-null only while Instantiate is copying a tree; the copy constructor of RefBase checks it
// through CloningActive.
std::vector<RefBase*>* g_clonedRefs = nullptr;
}
void RecordClonedRef(RefBase* ref) { g_clonedRefs->push_back(ref); }
bool CloningActive() { return g_clonedRefs != nullptr; }
}  // namespace detail

namespace {
// Packs both halves of an identity into one map key, the index in the upper 32 bits: index 3 with
// generation 2 gives 3 * 2^32 + 2.
uint64_t Key(ObjectId id) { return (static_cast<uint64_t>(id.index) << 32) | id.generation; }
}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    std::unordered_map<uint64_t, ObjectId> ids;
    std::vector<RefBase*> refs;
    detail::g_clonedRefs = &refs;
    GameObject* clone = GameObject::CloneTree(original, nullptr, &ids);
    detail::g_clonedRefs = nullptr;
    for (RefBase* r : refs) {
        // A reference to something outside the tree has no entry and keeps its target. A null one
        // has none either, as table slot 0 is never handed out.
        auto it = ids.find(Key(r->id()));
        if (it != ids.end()) r->Retarget(it->second);
    }
    clone->name_ = original->name_ + "(Clone)";
    if (parent) {
        clone->transform_->parent_ = parent;
        parent->children_.push_back(clone->transform_);
        Transform::NoteHierarchyChange();
    }
    // Only now, with every reference in place, do the clones wake up.
    const bool active = clone->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
    if (active) Engine::Current().Activate(clone, true);
    return clone;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    GameObject* clone = Instantiate(original, parent);
    // The clone may already be active here, so whatever ran on its activation saw the transform
    // copied from the original, not this position and rotation.
    if (clone) {
        clone->transform()->SetPosition(position);
        clone->transform()->SetRotation(rotation);
    }
    return clone;
}

// Builds the clone of `src` inactive, with no lifecycle calls yet, and records old -> new identities.
GameObject* GameObject::CloneTree(const GameObject* src, Transform* parent,
                                  std::unordered_map<uint64_t, ObjectId>* ids) {
    GameObject* go = Engine::Current().NewObject();
    go->name_ = src->name_;
    go->layer_ = src->layer_;
    go->tag_ = src->tag_;
    go->activeSelf_ = src->activeSelf_;
    // Held at false whatever activeSelf_ says, so that components do not wake before their
    // references are retargeted. Instantiate activates the finished tree.
    go->activeInHierarchy_ = false;
    (*ids)[Key(src->id())] = go->id();
    Transform* t = go->transform_;
    const Transform* st = src->transform_;
    t->localPosition_ = st->localPosition_;
    t->localRotation_ = st->localRotation_;
    t->localScale_ = st->localScale_;
    (*ids)[Key(st->id())] = t->id();
    if (parent) {
        t->parent_ = parent;
        parent->children_.push_back(t);
        Transform::NoteHierarchyChange();
    }
    for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* sc = src->components_[i].get();
        if (sc->destroying_) continue;
        std::unique_ptr<Component> c = sc->CloneComponent();
        (*ids)[Key(sc->id())] = c->id();
        c->owner_ = go;
        go->components_.push_back(std::move(c));
    }
    // The same map goes down the whole tree, so references between any two branches can be matched
    // once the copy is complete.
    for (const Transform* child : st->children_) CloneTree(child->gameObject(), t, ids);
    return go;
}

}  // namespace kv
