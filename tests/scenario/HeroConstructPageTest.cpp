/*
 * Drives the hero and board page, the button looks and the catalogue parts in process and reads
 * their fields directly. The page tests build the real main game scene, tap buttons by name, then
 * let time pass with RunSeconds or step FixedUpdate by hand. Page, scene and catalogue meet in the
 * static Modules fields, so a test that needs certain coins, codes or unlock lists sets them
 * before the tap that opens the page. The later tests build no scene and put together just the
 * objects they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/heroes/HeroCatalog.h"
#include "content/items/PickupModels.h"
#include "content/scenes/MainGameScene.h"
#include "meta/ButtonStatus.h"
#include "meta/ChangeImageClick.h"
#include "meta/ChangeMeshHoverboard.h"
#include "meta/PageConstructHero.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ContentPath.h"
#include "platform/core/Layers.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "run/HeroController.h"
#include "run/ListCharacterUse.h"
#include "run/NamedCall.h"
#include "run/RotateZModels.h"
#include "run/SkisController.h"
#include "state/AllLanguages.h"
#include "tests/online/OnlineFixture.h"

namespace kv {
namespace {

// The hero page inside the real main game scene, in process, over an empty data folder.
class HeroConstructPageTest : public test::OnlineFixture {
protected:
    // The order matters: expected captions such as SELECTED are English, so the texts are loaded
    // and the language fixed before the scene is built, and the catalogue is registered before it
    // too. Load returns an empty string on success. A fatal failure here makes gtest skip the test
    // body.
    void SetUp() override {
        OnlineFixture::SetUp();
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        Modules::indexLanguage = 0;  // English
        HeroCatalog::Register();
        MainGameScene::Build(false);
        RunSeconds(0.2f);  // the menu is built on the first frame
    }
    // Needs the scene from SetUp: the page component sits on the MainCamera child of the hero
    // container, not on the container itself.
    static PageConstructHero* Page() {
        return Modules::containHeroConstruct->transform()->Find("MainCamera")->gameObject()->GetComponent<PageConstructHero>();
    }
    // The click runs at once and no frame passes, so a check right after a Tap sees only what the
    // click itself did. A missing button is a failure that ends this helper but not the calling
    // test.
    static void Tap(const std::string& name) {
        Button* button = Button::FindClickable(name);
        ASSERT_TRUE(button) << name;
        button->Click();
    }
    // Gives null when the list has no such child, which is also the case before the physics step
    // that adds the entry. Names are the kind plus the code, such as Hero006 or Skis001.
    static GameObject* Entry(const Ref<GameObject>& content, const std::string& name) {
        Transform* found = content->transform()->Find(name);
        return found ? found->gameObject() : nullptr;
    }
    // The model is the entry's second child. FromRest and the thumbnail check rely on the same
    // position, so a change in the order of an entry's children must be followed in all three.
    static RotateZModels* Turner(GameObject* entry) {
        return entry->transform()->children()[1]->gameObject()->GetComponent<RotateZModels>();
    }
    // Degrees between a model's turn and the resting turn of the board thumbnails.
    static float FromRest(GameObject* entry) {
        const Quaternion now = entry->transform()->children()[1]->localRotation();
        const Quaternion rest = EulerToQuaternion({50.0f, -215.0f, -10.0f});
        // The dot product of two unit quaternions is the cosine of half the angle between them. A
        // turn of 50 degrees gives cos 25, about 0.906, and doubling the arc cosine gives 50 back.
        // The absolute value is there because q and -q are the same rotation, and the cap at 1
        // keeps rounding from turning the arc cosine into NaN.
        return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(now, rest)))));
    }
    // Reads the file afresh on each call, so a test sees what has reached the disk and not what is
    // held in memory. A missing file gives a null value; one that doesn't parse gives a discarded
    // value instead of an exception.
    nlohmann::json StoredFile() const {
        std::ifstream in(folder_.path() / "prefs.json");
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json{};
    }
};

TEST_F(HeroConstructPageTest, ListsGrowOneEntryPerPhysicsStepThenScrollTheChosenIntoView) {
    Modules::codeHeroUse = "006";
    Modules::listHeroUnlock = {"001", "006"};
    Tap("ButtonHero");
    PageConstructHero* page = Page();
    ASSERT_TRUE(page);
    // No time has passed since the tap, so the list is still empty and the test can drive each
    // step by hand.
    EXPECT_EQ(page->contentHero->transform()->childCount(), 0);
    const int heroes = static_cast<int>(Modules::listHeroUse.size());
    ASSERT_EQ(heroes, 7);
    for (int i = 1; i <= heroes; ++i) {
        page->FixedUpdate();
        EXPECT_EQ(page->contentHero->transform()->childCount(), i);
        EXPECT_TRUE(page->mesLoadListHero);
    }
    // Read once all entries are in but before the step that scrolls, so that the two positions can
    // be compared.
    const float before = page->contentHero->GetComponent<RectTransform>()->anchoredPosition.x;
    page->FixedUpdate();  // one more step sets the scroll position
    EXPECT_FALSE(page->mesLoadListHero);
    // The index counts from zero, so code 006, the sixth entry, is 5.
    EXPECT_EQ(page->indexChooseHero, 5);
    const float scrolled = page->contentHero->GetComponent<RectTransform>()->anchoredPosition.x;
    EXPECT_FLOAT_EQ(scrolled, page->valueScrollHero[5]);
    EXPECT_LT(scrolled, before) << "the sixth entry needs the list moved left";

    // Exactly the chosen entry wears the chosen look; each entry holds its hero as a thumbnail.
    auto* chosen = Entry(page->contentHero, "Hero006")->GetComponent<ChangeImageClick>();
    auto* other = Entry(page->contentHero, "Hero002")->GetComponent<ChangeImageClick>();
    EXPECT_EQ(chosen->GetComponent<Image>()->color, chosen->colorFontButton);
    EXPECT_EQ(other->GetComponent<Image>()->color, other->colorOriginButton);
    auto* thumbnail = Entry(page->contentHero, "Hero006")->transform()->children()[1]->gameObject();
    EXPECT_EQ(thumbnail->GetComponent<HeroController>()->idHero, "006");
    EXPECT_EQ(thumbnail->layer(), Layers::Hero);
    EXPECT_EQ(page->textValueHero->text, "SELECTED");
}

TEST_F(HeroConstructPageTest, OnlyTheChosenBoardThumbnailTurnsAndAnUnchosenOneReturnsToRest) {
    Tap("ButtonHero");
    Tap("TabSkis");
    RunSeconds(0.5f);  // ten entries, one per step
    PageConstructHero* page = Page();
    GameObject* first = Entry(page->contentSkis, "Skis001");
    GameObject* second = Entry(page->contentSkis, "Skis002");
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(Turner(first)->startStatus);
    EXPECT_FALSE(Turner(second)->startStatus);
    // The first thumbnail already turns here. At 100 degrees a second, 0.3 s more adds about 30
    // degrees, well over the limit of 5, and the 0.8 s in all stay below half a turn, where the
    // measured angle would start to shrink again.
    RunSeconds(0.3f);
    EXPECT_NEAR(FromRest(second), 0.0f, 0.5f) << "unchosen thumbnails stand still";
    EXPECT_GT(FromRest(first), 5.0f) << "the chosen one turns";

    // No frame runs between this tap and the next checks, so the click itself must put the old
    // thumbnail back and hand the turning over.
    Tap("Skis002");
    EXPECT_NEAR(FromRest(first), 0.0f, 0.5f) << "back to its resting angles";
    EXPECT_FALSE(Turner(first)->startStatus);
    EXPECT_TRUE(Turner(second)->startStatus);
    RunSeconds(0.5f);  // 100 degrees a second about its own z
    // 0.5 s at 100 degrees a second is 50 degrees. The tolerance of 3 degrees leaves room for 0.03
    // s of difference in when the steps fall.
    EXPECT_NEAR(FromRest(second), 50.0f, 3.0f);
    EXPECT_EQ(page->codeSkisChoose, "002");
    EXPECT_EQ(page->textValueSkis->text, "1500");
}

TEST_F(HeroConstructPageTest, TheBoardTabDressesThePreviewedHeroOnThePreviewedBoard) {
    Modules::listHeroUnlock = {"001", "004"};
    Tap("ButtonHero");
    // Entries appear step by step, so Tap can find Hero004 only after some time has run. The same
    // holds for the boards after the tab is opened.
    RunSeconds(0.3f);
    Tap("Hero004");
    Tap("TabSkis");
    RunSeconds(0.3f);
    Tap("Skis009");
    // Neither buy button is tapped: the hero and the board are only previewed, and the preview
    // must still combine them.
    RunSeconds(0.1f);
    PageConstructHero* page = Page();
    ASSERT_TRUE(page->heroChooseShow);
    auto* hero = page->heroChooseShow->GetComponent<HeroController>();
    EXPECT_EQ(hero->idHero, "004");
    ASSERT_TRUE(hero->mySkis);
    EXPECT_EQ(hero->mySkis->GetComponent<SkisController>()->idSkis, "009");
    // The board is checked a second time as the object named Skis below the hero, which must also
    // be on the hero's layer.
    GameObject* worn = Modules::GetChildObject(page->heroChooseShow.get(), "Skis");
    ASSERT_TRUE(worn);
    EXPECT_EQ(worn->GetComponent<SkisController>()->idSkis, "009");
    EXPECT_EQ(worn->layer(), Layers::Hero);
    // Only the start of the note is compared; whatever follows the board's name is free to change.
    EXPECT_EQ(page->textNoteSkis->text.rfind("Golden Phoenix", 0), 0u) << page->textNoteSkis->text;
    // The sale mark is shown and hidden through its alpha, 0 or 1, so a test of its active state
    // would miss it.
    EXPECT_TRUE(page->iconSkisSale->color.a == 0.0f) << "board 009 is not on sale";
    Tap("Skis010");
    EXPECT_EQ(page->iconSkisSale->color.a, 1.0f) << "board 010 is";
}

TEST_F(HeroConstructPageTest, APurchaseReachesTheFileWithCoinsUnlockAndCodeTogether) {
    // Exactly the price of hero 006, so the purchase must go through and leave 0.
    Modules::totalCoin = 16000;
    Tap("ButtonHero");
    RunSeconds(0.3f);
    Tap("Hero006");
    EXPECT_EQ(Page()->textValueHero->text, "16000");
    Tap("ButtonCoinHero");
    // Read straight after the click with no frame between, so the purchase itself has to write the
    // file. Coins are stored as text, and the empty default makes a missing key fail the
    // comparison.
    const nlohmann::json stored = StoredFile();
    EXPECT_EQ(stored.value("SaveCoin", ""), "0");
    EXPECT_EQ(stored.value("SaveHeroUnlock", ""), "001;006");
    EXPECT_EQ(stored.value("SaveBodyHero", ""), "006");
    EXPECT_EQ(Modules::statusGame, StatusGame::over);
    EXPECT_EQ(Page()->textCoin->text, "0");
}

TEST_F(HeroConstructPageTest, ValuesSavedInABatchStayOffTheFileUntilItEnds) {
    // Puts an old value on the disk first, so that the check inside the batch can tell 10, the old
    // one, from 0, the one still waiting.
    SaveLoadData::SaveData("SaveCoin", "10", true);
    {
        // The braces carry this test: a batch lasts as long as its scope, so moving a save or a
        // read across one changes what is checked.
        SaveLoadData::Batch batch;
        SaveLoadData::SaveData("SaveCoin", "0", true);
        {
            SaveLoadData::Batch inner;  // nested batches flush once, with the outermost
            SaveLoadData::SaveData("SaveHeroUnlock", "001;003", true);
        }
        SaveLoadData::SaveData("SaveBodyHero", "003", true);
        // A kill now leaves the file as it was before the purchase: nothing of it is there.
        const nlohmann::json during = StoredFile();
        // Still 10 although the inner batch has ended. Had that one written the file, the coins
        // would read 0 and the unlock list would be there.
        EXPECT_EQ(during.value("SaveCoin", ""), "10");
        EXPECT_FALSE(during.contains("SaveHeroUnlock"));
        EXPECT_FALSE(during.contains("SaveBodyHero"));
    }
    const nlohmann::json after = StoredFile();
    EXPECT_EQ(after.value("SaveCoin", ""), "0");
    EXPECT_EQ(after.value("SaveHeroUnlock", ""), "001;003");
    EXPECT_EQ(after.value("SaveBodyHero", ""), "003");
    // The scrambled twin of a value must come out of the batch along with the value.
    EXPECT_TRUE(after.contains("SaveBodyHeromh"));
}

TEST_F(HeroConstructPageTest, BrowsingDuringAnErrorSetsTheTextTheErrorGivesBack) {
    Modules::totalCoin = 100;
    Tap("ButtonHero");
    RunSeconds(0.3f);
    PageConstructHero* page = Page();
    // Kept from before the error, to compare with the colour given back afterwards.
    const Color normal = page->textValueHero->color;
    Tap("Hero002");
    Tap("ButtonCoinHero");
    EXPECT_TRUE(page->showErrorHero);
    EXPECT_EQ(page->textValueHero->text, "Not enough coins");
    EXPECT_EQ(page->textValueHero->color, page->colorError);
    Tap("Hero005");  // browsing goes on; the button stays blocked
    // While the error covers the caption, the price of the newly previewed hero goes into this
    // field; the visible text takes it when the error ends.
    EXPECT_EQ(page->valueOriginButBuyHero, "12000");
    ASSERT_TRUE(page->audioPlayer->clip);
    EXPECT_EQ(page->audioPlayer->clip->name(), "HeroVoice005") << "each hero is heard as it is previewed";
    Tap("ButtonCoinHero");
    EXPECT_EQ(Modules::totalCoin, 100);
    // Just over the second that the error lasts; no time has run since the failed purchase. The
    // caption must then be 12000, for hero 005, and not the text that the error replaced.
    RunSeconds(1.05f);
    EXPECT_FALSE(page->showErrorHero);
    EXPECT_EQ(page->textValueHero->text, "12000");
    EXPECT_EQ(page->textValueHero->color, normal);
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001"}));
}

TEST_F(HeroConstructPageTest, RankOpensTheScorePageAndHomeRebuildsOnlyAfterAChange) {
    Tap("ButtonHero");
    RunSeconds(0.2f);
    Tap("ButtonRank");
    EXPECT_FALSE(Modules::containHeroConstruct->activeSelf());
    EXPECT_TRUE(Modules::containAchievement->activeSelf());

    // The id is kept rather than the pointer, as a rebuilt hero could land at the same address.
    const ObjectId menuHero = Modules::mainCharacter->id();
    Tap("ButtonGoHome");  // the score page's own
    Tap("ButtonHero");
    // This is the hero page's button of the same name, as the score page is closed by now.
    Tap("ButtonGoHome");
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    EXPECT_EQ(Modules::mainCharacter->id(), menuHero) << "nothing changed: no rebuild";
}

TEST_F(HeroConstructPageTest, TheRunPausesButtonGreysOutThroughItsButtonStatus) {
    GameObject* pause = Modules::containMainGame->transform()->FindDeep("ButtonPause")->gameObject();
    auto* look = pause->GetComponent<ButtonStatus>();
    ASSERT_TRUE(look);
    // Called by name instead of through the look pointer, so this also checks that the button's
    // component answers to Disable and Enable.
    NamedCall::On(pause, "Disable");
    EXPECT_FALSE(pause->GetComponent<Button>()->interactable);
    EXPECT_EQ(pause->GetComponent<Image>()->color, look->disableColorBackground);
    NamedCall::On(pause, "Enable");
    EXPECT_TRUE(pause->GetComponent<Button>()->interactable);
    EXPECT_EQ(look->myIcon->color, look->enableColorText);
}

// Which optional parts are linked to the ButtonStatus; the background is linked in each case.
struct StatusCase {
    bool withText, withIcon;
};

class ButtonStatusTest : public test::OnlineFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(ButtonStatusTest, DisableAndEnableTouchOnlyWhatTheButtonHas) {
    // The text and the icon exist in each case and only the links differ. A part that isn't linked
    // serves as the control: it must keep the colour 1, 2, 3 throughout.
    GameObject* go = GameObject::Create("ButtonPause");
    auto* background = go->AddComponent<Image>();
    auto* button = go->AddComponent<Button>();
    auto* status = go->AddComponent<ButtonStatus>();
    status->myBackground = background;
    const Color untouched = Rgba(1, 2, 3);
    Text* text = GameObject::Create("Text", go->transform())->AddComponent<Text>();
    Image* icon = GameObject::Create("Icon", go->transform())->AddComponent<Image>();
    text->color = untouched;
    icon->color = untouched;
    if (GetParam().withText) status->myText = text;
    if (GetParam().withIcon) status->myIcon = icon;

    status->Disable();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(background->color, status->disableColorBackground);
    EXPECT_EQ(text->color, GetParam().withText ? status->disableColorText : untouched);
    // A linked icon takes the disabled text colour, as it has none of its own here.
    EXPECT_EQ(icon->color, GetParam().withIcon ? status->disableColorText : untouched);
    status->Enable();
    EXPECT_TRUE(button->interactable);
    EXPECT_EQ(background->color, status->enableColorBackground);
    EXPECT_EQ(text->color, GetParam().withText ? status->enableColorText : untouched);
}

INSTANTIATE_TEST_SUITE_P(Parts, ButtonStatusTest,
                         ::testing::Values(StatusCase{false, false}, StatusCase{true, false}, StatusCase{true, true}));

// No scene and no catalogue come with this fixture; a test that needs the templates registers them
// itself.
class CatalogPartsTest : public test::OnlineFixture {};

TEST_F(CatalogPartsTest, TheBoardSkinFollowsTheBoardInUseWheneverItShows) {
    GameObject* board = GameObject::Create("Board");
    auto* renderer = board->AddComponent<MeshRenderer>(MeshBuilder::Box(Vector3(1.0f)), Material::Create());
    const auto original = renderer->mesh;
    GameObject* skin = GameObject::Create("Skin", board->transform());
    // Off while it is set up, so that its first showing comes after the list is filled and the
    // code is set.
    skin->SetActive(false);
    auto* change = skin->AddComponent<ChangeMeshHoverboard>();
    const auto wide = MeshBuilder::Box({2.0f, 0.1f, 1.0f});
    const auto wideLook = Material::Create(Rgba(0, 200, 0));
    // Two records share code 002 on purpose: if the last match won, the board would get the
    // sphere.
    change->listHoverboard = {{"002", wide, wideLook}, {"002", MeshBuilder::Sphere(1.0f), Material::Create()}};

    Modules::codeSkisUse = "005";  // no record: as it was
    skin->SetActive(true);
    EXPECT_EQ(renderer->mesh, original);
    // The skin is hidden and shown again because the look is chosen on showing, not when the code
    // changes.
    skin->SetActive(false);
    Modules::codeSkisUse = "002";
    skin->SetActive(true);  // the first record with the code
    EXPECT_EQ(renderer->mesh, wide);
    EXPECT_EQ(renderer->material, wideLook);
}

TEST_F(CatalogPartsTest, TheHoverboardPickupWearsTheBoardInUse) {
    const auto skins = HeroCatalog::BoardSkins(Matrix4(1.0f));
    ASSERT_EQ(skins.size(), 10u);
    for (const char* code : {"001", "010"}) {
        Modules::codeSkisUse = code;
        GameObject* holder = GameObject::Create("Pickup");
        holder->SetActive(false);
        GameObject* model = PickupModels::Build(TypeItems::hoverboard, holder->transform());
        holder->SetActive(true);
        const auto& mesh = model->GetComponent<MeshRenderer>()->mesh;
        const auto& board = std::string(code) == "001" ? skins.front() : skins.back();
        // The boards are compared by vertex count. That proves something only while the first and
        // last boards differ in it, which the check after the loop makes sure of.
        EXPECT_EQ(mesh->vertices().size(), board.mesh->vertices().size()) << code;
    }
    EXPECT_NE(skins.front().mesh->vertices().size(), skins.back().mesh->vertices().size()) << "shapes differ";
}

TEST_F(CatalogPartsTest, CodesInUseFallBackTo001OrTheFirstTemplateWhenThereIsNone) {
    HeroCatalog::Register();
    Modules::codeHeroUse = "003";
    // Matches no board, while the hero code is a real one: each code must be judged by itself.
    Modules::codeSkisUse = "x";
    ListCharacterUse::CheckCodesInUse();
    EXPECT_EQ(Modules::codeHeroUse, "003") << "carried codes stay";
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_TRUE(Logged("Hoverboard code x is not in the catalogue: using 001"));

    // A catalogue without "001" still gives a hero.
    Modules::listHeroUse.erase(Modules::listHeroUse.begin());
    // Code 001 has just lost its template, so it can be neither kept nor used as the fallback, and
    // the first one left, 002, is taken.
    Modules::codeHeroUse = "001";
    ListCharacterUse::CheckCodesInUse();
    EXPECT_EQ(Modules::codeHeroUse, "002");
}

}  // namespace
}  // namespace kv
