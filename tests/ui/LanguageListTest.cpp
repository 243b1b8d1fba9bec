/*
 * Runs the language list against a small hand-built scene: a dialog with one row, two message
 * boxes and a page on the camera. StartShowMessage() fills the rows from the AllLanguages tables.
 * A click on a row then goes through its ButtonLanguage to the language change, which sets the
 * current index, saves the code, calls the other screens and closes the dialog through its
 * animator. The tables, Modules, Time and Input are shared by the whole program, so the fixture
 * loads or resets them before each test; animations and layout move on only when the engine runs
 * frames.
 */
#include "tests/state/SavedStateFixture.h"

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/FontCatalog.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayout.h"
#include "state/ButtonLanguage.h"
#include "state/MessageListLanguage.h"

namespace kv {
namespace {

// Stands in for a screen's language operation and counts its calls.
class LanguageListener final : public Component {
    KV_COMPONENT(LanguageListener)
public:
    int calls = 0;
    void Refresh() { ++calls; }
    // Three method names lead to the same counter, so a test sees that a screen was called but not
    // under which name. The table is static because the caller gets a pointer to it.
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<LanguageListener>()
                                         .Add("StartShowMessage", &LanguageListener::Refresh)
                                         .Add("UpdateLanguages", &LanguageListener::Refresh)
                                         .Add("ChangeAllLanguage", &LanguageListener::Refresh);
        return &t;
    }
};

class LanguageListTest : public test::SavedStateFixture {
protected:
    // The tables are loaded before LoadFonts(), which takes its language codes from them.
    void SetUp() override {
        SavedStateFixture::SetUp();
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        Modules::LoadDataSave();  // a started game: the store is bound to this device
        LoadFonts();
        Time::Reset();
        Input::Reset();
        engine_ = std::make_unique<Engine>();
        animators_ = std::make_unique<AnimatorSystem>();
        Device::SetScreenSize(480, 800);
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        setting = Listener(canvas, "MessageSetting");
        pause = Listener(canvas, "MessagePauseGame");
        // The pause box is inactive from the start, so a call that reaches it shows that hidden
        // screens are told as well.
        pause->gameObject()->SetActive(false);
        GameObject* camera = GameObject::Create("Main Camera");
        // The dialog gets the two boxes through its fields but has no field for the page, which
        // sits on the camera with this tag.
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        page = camera->AddComponent<LanguageListener>();
        BuildDialog(canvas);
    }
    void TearDown() override {
        // Taken down in the reverse order of creation, the animators before the engine.
        animators_.reset();
        engine_.reset();
        Input::Reset();
        SavedStateFixture::TearDown();
    }

    static void LoadFonts() {
        // The list is static and outlives a test; without clearing it, the next SetUp() would
        // append a second set. Fonts are pushed in the order of listLangShort, so one index serves
        // both lists.
        AllLanguages::listFontLangA.clear();
        for (const std::string& code : AllLanguages::listLangShort) {
            FontCatalog::Face face;
            ASSERT_EQ(FontCatalog::Find(code, FontCatalog::Slot::A, face), "");
            AllLanguages::listFontLangA.push_back(Font::Load(face.path, face.index));
        }
    }

    static LanguageListener* Listener(GameObject* canvas, const std::string& name) {
        GameObject* go = GameObject::Create(name, canvas->transform());
        go->AddComponent<RectTransform>();
        return go->AddComponent<LanguageListener>();
    }

    void BuildDialog(GameObject* canvas) {
        dialog = GameObject::Create("MessageListLanguage", canvas->transform());
        dialog->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {420, 700});
        list = dialog->AddComponent<MessageListLanguage>();
        auto* animator = dialog->AddComponent<Animator>();
        animator->controller = AnimatorController::DialogPop();
        // The controller is assigned after the component was added, so OnEnable() is called by
        // hand once it is in place.
        animator->OnEnable();
        GameObject* title = GameObject::Create("Title", dialog->transform());
        title->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -30}, {300, 50});
        list->textTitle = title->AddComponent<Text>();
        GameObject* content = GameObject::Create("Content", dialog->transform());
        content->AddComponent<RectTransform>()->Place({0.5f, 1.0f}, {0, -70}, {420, 0});
        // With the pivot at the top, the content's upper edge stays where it is whatever its
        // height becomes.
        content->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
        content->AddComponent<VerticalLayout>()->spacing = 4;
        list->contentList = content->transform();
        list->settingBox = setting->gameObject();
        list->pauseBox = pause->gameObject();

        // The only row in the content before the list is shown. It carries the parts the tests
        // look for in each row: Button, ButtonLanguage and a child called "Name".
        GameObject* item = GameObject::Create("Item", content->transform());
        item->AddComponent<RectTransform>()->sizeDelta = {0, 52};
        item->AddComponent<Image>();
        auto* button = item->AddComponent<Button>();
        // The click is bound by method name, so the string must match a name that ButtonLanguage
        // offers.
        button->AddListener(Ref<Component>(item->AddComponent<ButtonLanguage>()), "ClickButton");
        for (const char* child : {"Avatar", "Name"}) {
            GameObject* go = GameObject::Create(child, item->transform());
            go->AddComponent<RectTransform>();
            if (std::string(child) == "Avatar") go->AddComponent<Image>(); else go->AddComponent<Text>();
        }
    }

    // Destroyed rows can still be among the children, so they are left out; otherwise a second
    // showing could count old rows with the new ones.
    std::vector<GameObject*> Rows() const {
        std::vector<GameObject*> rows;
        for (Transform* t : list->contentList->children())
            if (!t->gameObject()->destroyed()) rows.push_back(t->gameObject());
        return rows;
    }
    // The child is looked up by name and not checked for null, so this works only on rows built
    // like "Item".
    const Text* NameOf(GameObject* row) const { return row->transform()->Find("Name")->gameObject()->GetComponent<Text>(); }
    Animator* animator() const { return dialog->GetComponent<Animator>(); }

    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AnimatorSystem> animators_;
    GameObject* dialog = nullptr;
    MessageListLanguage* list = nullptr;
    LanguageListener *setting = nullptr, *pause = nullptr, *page = nullptr;
};

TEST_F(LanguageListTest, ListsElevenLanguagesInTableOrderEachInItsOwnFont) {
    // An index other than 0 shows that the title follows the current language, while each row
    // below keeps its own text and font.
    Modules::indexLanguage = 2;
    list->StartShowMessage();
    EXPECT_EQ(list->textTitle->text, AllLanguages::menuLanguage[2]);
    EXPECT_EQ(list->textTitle->font, AllLanguages::listFontLangA[2]);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 11u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(NameOf(rows[i])->text, AllLanguages::listLanguage[i]);
        EXPECT_EQ(NameOf(rows[i])->font, AllLanguages::listFontLangA[i]);
        EXPECT_EQ(rows[i]->GetComponent<ButtonLanguage>()->indexLang, static_cast<int>(i));
        // Each row points back to the dialog it belongs to.
        EXPECT_EQ(rows[i]->GetComponent<ButtonLanguage>()->listLanguageBox.get(), dialog);
    }
    EXPECT_EQ(rows[0]->name(), "Item");
    engine_->RunFrames(1);  // the layout stacks the rows
    // y grows upward, so the first row has the larger value.
    EXPECT_GT(rows[0]->GetComponent<RectTransform>()->CanvasRect().y, rows[1]->GetComponent<RectTransform>()->CanvasRect().y);
}

TEST_F(LanguageListTest, ShowingAgainReplacesTheRowsAndSkipsUnsupportedLanguages) {
    list->StartShowMessage();
    engine_->RunFrames(1);
    AllLanguages::listSupport[3] = false;
    list->StartShowMessage();
    engine_->RunFrames(1);
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 10u);
    // Leaving out language 3 moves the later ones up, so row 3 now shows language 4: a row's
    // position is not its language index.
    EXPECT_EQ(NameOf(rows[3])->text, AllLanguages::listLanguage[4]);
}

TEST_F(LanguageListTest, ChoosingJapaneseSavesItRedrawsTheScreensAndClosesTheList) {
    list->StartShowMessage();
    // Every language is listed here, so row 7 is also language 7.
    ASSERT_TRUE(Rows()[7]->GetComponent<Button>()->Click());
    EXPECT_EQ(Modules::indexLanguage, 7);
    // The short code is what gets saved, not the index.
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "JP");
    EXPECT_EQ(setting->calls, 1);
    EXPECT_EQ(pause->calls, 1);  // hidden, still redrawn for when it opens
    EXPECT_EQ(page->calls, 1);
    // One frame lets the animator enter "Close"; the 30 that follow let it finish, after which the
    // dialog is inactive.
    engine_->RunFrames(1);
    EXPECT_EQ(animator()->currentStateName(), "Close");
    engine_->RunFrames(30);
    EXPECT_FALSE(dialog->activeSelf());

    // Loading again shows that the choice comes back from the saved data and not from memory.
    RestartAndLoad();
    EXPECT_EQ(Modules::indexLanguage, 7);  // the next start comes up in Japanese
}

TEST_F(LanguageListTest, TheBackKeyClosesTheShownList) {
    list->StartShowMessage();
    Input::InjectKey(KeyCode::Escape, true);
    InputSystem input;
    engine_->AddSystem(&input);
    engine_->RunFrames(2);
    // The input system is a local variable and the engine holds its address, so it has to be
    // removed before the test ends and the engine outlives it.
    engine_->RemoveSystem(&input);
    EXPECT_EQ(animator()->currentStateName(), "Close");
    // Closing the list is not a choice: the language stays as it was.
    EXPECT_EQ(Modules::indexLanguage, 0);
}

TEST_F(LanguageListTest, AnUnknownLanguageIndexChangesNothing) {
    // -1 and 11 lie just outside the eleven languages, 42 far beyond. ChangeLanguage() is called
    // directly because no row carries such an index.
    for (int bad : {-1, 11, 42}) {
        list->ChangeLanguage(bad);
        EXPECT_EQ(Modules::indexLanguage, 0);
        EXPECT_EQ(setting->calls, 0);
        // The refusal is logged with the index, and the message must be the latest line each time
        // round.
        EXPECT_EQ(Debug::Lines().back(), "MessageListLanguage: no supported language at index " + std::to_string(bad));
    }
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "");
}

}  // namespace
}  // namespace kv
