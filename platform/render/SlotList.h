#pragma once
#include <cstddef>
#include <utility>
#include <vector>

namespace kv {

template <class T>
class SlotList;

// Where an object stands in a SlotList; the object keeps it, so it can leave in constant time.
template <class T>
struct SlotPlace {
    SlotList<T>* list = nullptr;
    size_t slot = 0;

    bool in() const { return list != nullptr; }
    void Leave() {
        if (list) list->Remove(*this);
    }
};

// An unordered list of objects that each keep their place in it: joining and leaving cost the same
// however long it is (a leaver's slot takes the last member). A member leaves before it is freed.
template <class T>
class SlotList {
public:
    // Joins at the end; a member of another list leaves that first.
    void Add(const T* member, SlotPlace<T>& place) {
        place.Leave();
        place.list = this;
        place.slot = members_.size();
        members_.push_back({member, &place});
    }
    void Remove(SlotPlace<T>& place) {
        if (place.list != this) return;
        members_[place.slot] = members_.back();
        members_[place.slot].second->slot = place.slot;
        members_.pop_back();
        place.list = nullptr;
    }

    size_t size() const { return members_.size(); }
    bool empty() const { return members_.empty(); }
    const T* operator[](size_t i) const { return members_[i].first; }
    const T* back() const { return members_.back().first; }

private:
    std::vector<std::pair<const T*, SlotPlace<T>*>> members_;
};

}  // namespace kv
