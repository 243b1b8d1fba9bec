#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Selectable.h"

namespace kv {

// A clickable widget: a press released over it calls its handlers in the order they were added.
class Button final : public Selectable {
    KV_COMPONENT(Button)
public:
    void AddListener(std::function<void()> handler) { onClick_.push_back(std::move(handler)); }
    // Calls a named method of a component; survives cloning (a target inside the cloned tree
    // becomes the clone's), which a captured handler cannot. A named call is known by its target
    // and method: adding it again keeps the one listener, so a behaviour that registers itself in
    // Awake stays registered once on a clone that already carries the copied call.
    void AddListener(Ref<Component> target, std::string method);
    void RemoveAllListeners() {
        onClick_.clear();
        calls_.clear();
    }

    // Calls the handlers when the button can be used now; false when it cannot.
    bool Click();

    // The active, interactable, visible button whose object has this name, or null.
    static Button* FindClickable(std::string_view name);
    // Interactable and drawn: under a canvas, not faded out, not scaled to nothing.
    bool IsClickable() const;
    // Drawn, whether or not it can be used now (a greyed-out button is shown, not clickable).
    bool IsShown() const;

    void OnPointerUp(const PointerEvent& e, bool cancelled) override;

private:
    struct NamedCall {
        Ref<Component> target;
        std::string method;
    };
    std::vector<std::function<void()>> onClick_;
    std::vector<NamedCall> calls_;
};

}  // namespace kv
