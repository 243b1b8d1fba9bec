/*
 * Pins down the object model: when components wake, run and die, how references and clones behave,
 * and how objects are found, parented, messaged and kept across scenes. Most lifecycle tests build
 * Recorder components, act on their objects or run a frame, and compare the shared call log with
 * an exact list, so both the calls and their order count. The log is cleared between phases to
 * leave only the calls of the step under test. Frames of 0.02 s include a fixed step, while a
 * single 0.001 s frame is too short for one.
 */
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

using namespace kv;

namespace {

// One log for every Recorder, so that calls of different objects can be compared in order. SetUp
// empties it, since it outlives each test.
std::vector<std::string> g_calls;

// Writes each engine callback to g_calls as "tag.Callback". The tag is read at the moment of the
// call, so it must be set before the object wakes.
class Recorder : public Component {
    KV_COMPONENT(Recorder)
public:
    std::string tag = "r";
    void Awake() override { g_calls.push_back(tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(tag + ".Start"); }
    void Update() override { g_calls.push_back(tag + ".Update"); }
    void FixedUpdate() override { g_calls.push_back(tag + ".FixedUpdate"); }
    void LateUpdate() override { g_calls.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(tag + ".OnDestroy"); }
};

// Holds references of several kinds, single and in a list, for the cloning test to check which of
// them are redirected into the copy.
class Linker : public Component {
    KV_COMPONENT(Linker)
public:
    Ref<GameObject> inside;
    Ref<GameObject> outside;
    Ref<Linker> sibling;
    std::vector<Ref<Transform>> list;
};

// Receives calls by name with no argument, a number or a text, and keeps what arrived.
class Listener : public Component {
    KV_COMPONENT(Listener)
public:
    int hits = 0;
    int total = 0;
    std::string text;
    void Hit() { ++hits; }
    void Add(int n) { total += n; }
    void Say(const std::string& s) { text = s; }
    // The table is built on the first call and shared by all instances. A method that is not added
    // here cannot be reached by its name.
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<Listener>()
                                         .Add("Hit", &Listener::Hit)
                                         .Add("Add", &Listener::Add)
                                         .Add("Say", &Listener::Say);
        return &t;
    }
};

// The engine is a member, so each test gets a new one with no objects from the test before. The
// debug lines and g_calls are shared, and SetUp clears them.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        Debug::ClearLines();
        g_calls.clear();
    }
    Engine engine;
};

// An object built inactive, configured, then activated: the pattern content code uses.
GameObject* MakeRecorder(const std::string& tag, Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(tag, parent);
    // Switched off before the component is added; otherwise Awake and OnEnable would run at once
    // and be logged under the default tag "r".
    go->SetActive(false);
    go->AddComponent<Recorder>()->tag = tag;
    return go;
}

}  // namespace

TEST_F(EngineTest, LifecycleRunsInFrameOrder) {
    GameObject* go = MakeRecorder("a");
    EXPECT_TRUE(g_calls.empty()) << "an inactive object must not wake";
    go->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    engine.Frame(0.02f);  // exactly one fixed step
    // Start runs before the first FixedUpdate, and the fixed step comes before Update.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    Destroy(go);
    EXPECT_TRUE(g_calls.empty()) << "Destroy waits for the end of the frame";
    engine.Frame(0.001f);
    // The object still gets its frame calls in the frame that ends it. No FixedUpdate appears,
    // because 0.001 s does not fill a fixed step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(EngineTest, ActiveAndEnabledSemantics) {
    GameObject* parent = MakeRecorder("p");
    GameObject* child = MakeRecorder("c", parent->transform());
    // This sets only the child's own flag; the inactive parent still keeps it from waking.
    child->SetActive(true);
    EXPECT_FALSE(child->activeInHierarchy()) << "a child of an inactive parent is inactive";
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // Activation goes down the tree and finishes one object, Awake and OnEnable, before the next.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    // Uses up the Start calls, so the lists below hold nothing but the effect of each switch.
    engine.Frame(0.001f);
    g_calls.clear();

    auto* rec = child->GetComponent<Recorder>();
    rec->SetEnabled(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c.OnDisable"}));
    g_calls.clear();
    engine.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "p.LateUpdate"})) << "disabled: no frame calls";
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnDisable"})) << "already disabled child gets no OnDisable";
    g_calls.clear();
    rec->SetEnabled(true);
    EXPECT_TRUE(g_calls.empty()) << "enabling under an inactive parent waits for activation";
    parent->SetActive(true);
    // Awake does not come again: it runs once in a component's life, while OnEnable runs at each
    // activation.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

// A disabled component on an active object still gets Awake. OnEnable comes when it is enabled,
// and Start follows in the next frame, before its first Update.
TEST_F(EngineTest, StartIsDeferredUntilFirstEnabled) {
    GameObject* go = MakeRecorder("a");
    go->GetComponent<Recorder>()->SetEnabled(false);
    go->SetActive(true);
    engine.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Awake"}));
    g_calls.clear();
    go->GetComponent<Recorder>()->SetEnabled(true);
    engine.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

// References to the object, to an added component and to its transform must all turn null when the
// object is destroyed. They are checked as set first, so that a reference which was never valid
// cannot pass.
TEST_F(EngineTest, RefsReadNullAfterDestroy) {
    GameObject* go = GameObject::Create("x");
    auto* l = go->AddComponent<Listener>();
    Ref<GameObject> ref(go);
    Ref<Listener> cref(l);
    Ref<Transform> tref(go->transform());
    ASSERT_TRUE(ref && cref && tref);
    DestroyImmediate(go);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_FALSE(tref);
    // A new object reusing the slot is not the old one.
    GameObject* other = GameObject::Create("y");
    EXPECT_FALSE(ref);
    // Compares against the new object too, in case the old reference came alive again by pointing
    // at its storage.
    EXPECT_NE(ref.get(), other);
}

TEST_F(EngineTest, DestroyingParentDestroysChildrenAndDetaches) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* b = GameObject::Create("b", a->transform());
    Ref<GameObject> rb(b);
    DestroyImmediate(a);
    EXPECT_FALSE(rb);
    EXPECT_EQ(root->transform()->childCount(), 0);
    // Of the three objects only root is left: destroying a took b along and removed a from root's
    // children.
    EXPECT_EQ(engine.ObjectCount(), 1u);
}

// The whole tree is disabled before any part of it gets OnDestroy, so a component's OnDisable can
// still reach its relatives. Frame calls likewise go phase by phase, with Update for both objects
// before LateUpdate for either.
TEST_F(EngineTest, DestroyingAParentDisablesItsChildrenAndDropsThemFromTheFrame) {
    GameObject* parent = MakeRecorder("p");
    MakeRecorder("c", parent->transform())->SetActive(true);
    parent->SetActive(true);
    engine.Frame(0.001f);
    g_calls.clear();
    Destroy(parent);
    engine.Frame(0.001f);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p.Update", "c.Update", "p.LateUpdate", "c.LateUpdate",
                                                 "p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    g_calls.clear();
    engine.Frame(0.02f);  // the freed child must not be called again
    EXPECT_TRUE(g_calls.empty());
}

// A reference to something inside the copied tree must point to its counterpart in the clone, and
// one to an object outside must stay as it is. This has to hold for objects, components,
// transforms and list entries alike, and the template's own references must not change.
TEST_F(EngineTest, InstantiateRemapsReferencesInsideTheTree) {
    GameObject* outsideObj = GameObject::Create("outside");
    GameObject* tmpl = GameObject::Create("Coin");
    tmpl->SetActive(false);
    GameObject* mesh = GameObject::Create("Mesh", tmpl->transform());
    GameObject* deep = GameObject::Create("Deep", mesh->transform());
    auto* link = tmpl->AddComponent<Linker>();
    auto* meshLink = mesh->AddComponent<Linker>();
    link->inside = deep;
    link->outside = outsideObj;
    link->sibling = meshLink;
    // One target inside the tree and one outside, so each entry of the list has to be decided by
    // itself.
    link->list = {Ref<Transform>(mesh->transform()), Ref<Transform>(outsideObj->transform())};
    mesh->transform()->SetLocalPosition({1, 2, 3});

    GameObject* clone = Instantiate(tmpl);
    ASSERT_NE(clone, tmpl);
    EXPECT_EQ(clone->name(), "Coin(Clone)");
    EXPECT_FALSE(clone->activeSelf()) << "the clone keeps the template's active flag";
    auto* c = clone->GetComponent<Linker>();
    Transform* cloneMesh = clone->transform()->Find("Mesh");
    ASSERT_NE(cloneMesh, nullptr);
    // Same name but another object: the clone has its own Mesh, with the template's local position
    // copied.
    EXPECT_NE(cloneMesh, mesh->transform());
    EXPECT_EQ(cloneMesh->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(c->inside.get(), cloneMesh->Find("Deep")->gameObject());
    EXPECT_EQ(c->outside.get(), outsideObj) << "references outside the tree are kept";
    EXPECT_EQ(c->sibling.get(), cloneMesh->gameObject()->GetComponent<Linker>());
    EXPECT_EQ(c->list[0].get(), cloneMesh);
    EXPECT_EQ(c->list[1].get(), outsideObj->transform());
    EXPECT_EQ(link->inside.get(), deep) << "the original is untouched";
}

TEST_F(EngineTest, InstantiatedTreeWakesOnlyWhenActive) {
    GameObject* tmpl = MakeRecorder("t");
    // The child's own flag is on, but the template above it is off, so neither the template nor
    // its copy may wake yet.
    MakeRecorder("child", tmpl->transform())->SetActive(true);
    GameObject* clone = Instantiate(tmpl);
    EXPECT_TRUE(g_calls.empty());
    clone->SetActive(true);
    // The tags show that plain fields are copied as well; a field left at its default would log
    // "r.Awake".
    EXPECT_EQ(g_calls, (std::vector<std::string>{"t.Awake", "t.OnEnable", "child.Awake", "child.OnEnable"}));
}

TEST_F(EngineTest, FindChildAndDepthFirstSearch) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", root->transform());
    GameObject* target1 = GameObject::Create("target", a->transform());
    // The second "target" is a direct child of root, at index 1, while the first lies deeper but
    // under the earlier child. That lets the searches give different answers.
    GameObject::Create("target", root->transform());
    EXPECT_EQ(root->transform()->Find("target"), root->transform()->GetChild(1)) << "Find looks at children only";
    EXPECT_EQ(root->transform()->Find("a/target"), target1->transform());
    EXPECT_EQ(root->transform()->FindDeep("target"), target1->transform()) << "depth first, child order";
    EXPECT_EQ(root->transform()->Find("missing"), nullptr);
    // Hides the deeper target through its parent, which leaves the direct child as the only one
    // the global search may return.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("target"), root->transform()->GetChild(1)->gameObject()) << "Find skips inactive";
}

TEST_F(EngineTest, SendMessageByNameWithZeroOrOneArgument) {
    GameObject* go = GameObject::Create("x");
    auto* l = go->AddComponent<Listener>();
    go->SendMessage("Hit");
    go->SendMessage("Add", 5);
    // The float is converted to the int that Add takes, so the total becomes 5 + 2 = 7.
    go->SendMessage("Add", 2.0f);
    go->SendMessage("Say", std::string("hi"));
    EXPECT_EQ(l->hits, 1);
    EXPECT_EQ(l->total, 7);
    EXPECT_EQ(l->text, "hi");
    go->SendMessage("Nope");
    EXPECT_EQ(Debug::Lines().back(), "SendMessage Nope has no receiver! (on x)");
    go->SetActive(false);
    go->SendMessage("Hit");
    EXPECT_EQ(l->hits, 1) << "inactive objects get no messages";
    // A direct call by name reaches a hidden object too, and is logged when nothing answers.
    EXPECT_TRUE(go->CallOnComponents("Hit"));
    EXPECT_EQ(l->hits, 2);
    // The expected text equals the one logged earlier, so the last line alone would prove nothing.
    // The count shows that a new line was written.
    const size_t lines = Debug::Lines().size();
    EXPECT_FALSE(go->CallOnComponents("Nope"));
    ASSERT_EQ(Debug::Lines().size(), lines + 1);
    EXPECT_EQ(Debug::Lines().back(), "SendMessage Nope has no receiver! (on x)");
}

TEST_F(EngineTest, SetParentKeepsWorldPosition) {
    GameObject* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    p->transform()->SetLocalScale({2, 2, 2});
    GameObject* c = GameObject::Create("c");
    c->transform()->SetPosition({12, 4, 0});
    c->transform()->SetParent(p->transform());
    // The world offset is divided by the parent's scale: (12 - 10) / 2 = 1 for x, and 4 / 2 = 2
    // for y.
    EXPECT_NEAR(c->transform()->localPosition().x, 1.0f, 1e-5);
    EXPECT_NEAR(c->transform()->localPosition().y, 2.0f, 1e-5);
    EXPECT_NEAR(c->transform()->position().x, 12.0f, 1e-5);
    p->transform()->SetPosition({0, 0, 0});
    // With the parent at 0, the local 1 times the scale 2 gives a world x of 2.
    EXPECT_NEAR(c->transform()->position().x, 2.0f, 1e-5) << "children follow a moved parent";
    GameObject* d = GameObject::Create("d");
    // With false the local position is kept instead of the world position, so it stays at zero.
    d->transform()->SetParent(p->transform(), false);
    EXPECT_EQ(d->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(EngineTest, SceneLoadKeepsAliveObjectsOnly) {
    // Counts scene builds: one for A and one for B make 2, and the failed load of an unknown name
    // must add none.
    int built = 0;
    SceneManager::Register("A", 0, [&] { GameObject::Create("fromA"); ++built; });
    SceneManager::Register("B", 1, [&] { GameObject::Create("fromB"); ++built; });
    ASSERT_TRUE(SceneManager::LoadSceneNow("A"));
    GameObject* kept = GameObject::Create("kept");
    // Only the parent is marked to be kept; the child must survive because it hangs below it.
    GameObject::Create("child", kept->transform());
    DontDestroyOnLoad(kept);
    Ref<GameObject> fromA(GameObject::Find("fromA"));
    // Asks by index, where 1 is the number B was registered under. Unlike LoadSceneNow, this
    // leaves the old scene's objects alive until a frame ends.
    SceneManager::LoadScene(1);
    EXPECT_TRUE(fromA) << "a load asked for during a frame waits for its end";
    engine.Frame(0.016f);
    EXPECT_FALSE(fromA);
    EXPECT_NE(GameObject::Find("kept"), nullptr);
    EXPECT_NE(GameObject::Find("child"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "B");
    EXPECT_EQ(SceneManager::ActiveSceneIndex(), 1);
    EXPECT_FALSE(SceneManager::LoadSceneNow("Missing"));
    EXPECT_EQ(built, 2);
}
