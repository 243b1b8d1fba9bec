#include "WidgetFixture.h"

#include "platform/ui/Button.h"

namespace kv {
namespace {

// Registers its own click in Awake, as a behaviour on a button template does.
class SelfRegistering final : public Component {
    KV_COMPONENT(SelfRegistering)
public:
    int clicks = 0;
    void Awake() override { GetComponent<Button>()->AddListener(Ref<Component>(this), "Clicked"); }
    void Clicked() { ++clicks; }
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<SelfRegistering>().Add("Clicked", &SelfRegistering::Clicked);
        return &t;
    }
};

using ButtonCloneTest = WidgetFixture;

// The template awoke and registered; its clone carries that call (aimed at the clone) and registers
// again in its own Awake: still one listener, one call per tap. Another target or method is another
// listener.
TEST_F(ButtonCloneTest, ACloneOfAnAwakeTemplateCallsItsNamedListenerOnce) {
    Image* panel = Panel(canvas, "Item", {0.5f, 0.5f}, {0, 0}, {80, 80});
    auto* button = panel->gameObject()->AddComponent<Button>();
    auto* self = panel->gameObject()->AddComponent<SelfRegistering>();
    Frames();
    GameObject* copy = Instantiate(panel->gameObject(), canvas->transform());
    Frames();
    auto* cloneSelf = copy->GetComponent<SelfRegistering>();
    ASSERT_TRUE(copy->GetComponent<Button>()->Click());
    EXPECT_EQ(cloneSelf->clicks, 1);
    EXPECT_EQ(self->clicks, 0) << "the clone's call is aimed at the clone";

    button->AddListener(Ref<Component>(cloneSelf), "Clicked");
    button->AddListener(Ref<Component>(self), "Clicked");
    ASSERT_TRUE(button->Click());
    EXPECT_EQ(self->clicks, 1);
    EXPECT_EQ(cloneSelf->clicks, 2);
}

}  // namespace
}  // namespace kv
