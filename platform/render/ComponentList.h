#pragma once
#include <cstddef>
#include <vector>

namespace kv {

// A component's place in its ComponentList. Copies (clones) start outside every list.
struct ListSlot {
    int index = -1;
    ListSlot() = default;
    ListSlot(const ListSlot&) {}
    ListSlot& operator=(const ListSlot&) { return *this; }
};

// The enabled components of one kind, so the renderer never walks the scene. T has a public
// ListSlot member named `listSlot`. Removal swaps with the last, so order is not kept.
template <class T>
class ComponentList {
public:
    static void Add(T* c) {
        if (c->listSlot.index >= 0) return;
        c->listSlot.index = static_cast<int>(items().size());
        items().push_back(c);
    }
    static void Remove(T* c) {
        const int i = c->listSlot.index;
        if (i < 0) return;
        auto& v = items();
        v[static_cast<size_t>(i)] = v.back();
        v[static_cast<size_t>(i)]->listSlot.index = i;
        v.pop_back();
        c->listSlot.index = -1;
    }
    static std::vector<T*>& items() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace kv
