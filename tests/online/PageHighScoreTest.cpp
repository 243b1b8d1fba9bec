/*
 * Drives the high score page through its own builder and controller and checks what it shows on
 * opening, how its hero walks in and which page a tap leads to. SetUp puts the built page and two
 * counting pages into the shared Modules fields, and the tests watch which of the two the tap
 * opens. The order in SetUp matters: the hero's points, the score and the next pages are in place
 * before the page is activated and CallStart runs, so a test begins with a page that is already
 * open.
 */
#include "online/PageHighScore.h"

#include <gtest/gtest.h>

#include "content/pages/HighScorePage.h"
#include "platform/ui/Text.h"
#include "tests/online/PageFixture.h"

namespace kv {
namespace {

// Stands in for the page a tap continues to, counting its openings.
class OpenedPage final : public Component {
    KV_COMPONENT(OpenedPage)
public:
    int opened = 0;
    void CallStart() { ++opened; }
    const MethodTable* Methods() const override {
        static const MethodTable t = MethodTable::Of<OpenedPage>().Add("CallStart", &OpenedPage::CallStart);
        return &t;
    }
};

class PageHighScoreTest : public test::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        root_ = BuildPageHighScore(canvas_->transform());
        Modules::containHighScore = root_;
        page_ = Controller(root_)->GetComponent<PageHighScore>();
        // The hero has three units to walk along x, from -3 to 0, at one height.
        page_->pointBeginHero = {-3.0f, 0.0f, 0.0f};
        page_->pointShowHero = {0.0f, 0.0f, 0.0f};
        Modules::containAchievement = NextPage("ContainAchievement");
        Modules::containOpenBox = NextPage("ContainOpenBox");
        Modules::totalScore = 1234.0f;
        root_->SetActive(true);
        page_->CallStart();
    }
    GameObject* NextPage(const char* name) {
        GameObject* root = GameObject::Create(name, canvas_->transform());
        // The counter sits on a child called MainCamera because Opened looks it up under that
        // name. The root starts inactive, so a later activeSelf shows that the tap turned it on.
        GameObject::Create("MainCamera", root->transform())->AddComponent<OpenedPage>();
        root->SetActive(false);
        return root;
    }
    static int Opened(const Ref<GameObject>& root) {
        return root->transform()->Find("MainCamera")->gameObject()->GetComponent<OpenedPage>()->opened;
    }

    GameObject* root_ = nullptr;
    PageHighScore* page_ = nullptr;
};

TEST_F(PageHighScoreTest, ShowsTheRecordAndTheHeroAtTheStartOfItsWalk) {
    EXPECT_EQ(page_->textHighScore->text, "1234");
    ASSERT_TRUE(page_->myHero);
    EXPECT_EQ(page_->myHero->transform()->parent(), Controller(root_)->transform());
    EXPECT_EQ(page_->myHero->transform()->localPosition(), Vector3(-3.0f, 0.0f, 0.0f));
    EXPECT_EQ(page_->myHero->GetComponent<HeroController>()->onlyShowMenu, 1);

    // Kept only to compare addresses: the second CallStart replaces this hero, so the pointer must
    // not be followed afterwards. The frame in between lets the old hero leave before the children
    // are counted.
    GameObject* first = page_->myHero.get();
    page_->CallStart();
    engine_->Frame(kFrame);
    EXPECT_NE(page_->myHero.get(), first);
    EXPECT_EQ(Controller(root_)->transform()->childCount(), 1);
}

TEST_F(PageHighScoreTest, TheHeroWalksStraightToItsPlaceAndStops) {
    engine_->RunFrames(30, kFrame);  // half a second at 3 units a second
    // 1.5 units from -3 is -1.5; the tolerance of 0.06 is just over one frame's walk of 0.05.
    EXPECT_NEAR(page_->myHero->transform()->localPosition().x, -1.5f, 0.06f);
    EXPECT_FLOAT_EQ(page_->myHero->transform()->localPosition().y, 0.0f);
    // Sixty more frames would cover 3 units, twice the 1.5 that are left, so the exact match shows
    // that the hero stops at its place.
    engine_->RunFrames(60, kFrame);
    EXPECT_EQ(page_->myHero->transform()->localPosition(), page_->pointShowHero);
}

TEST_F(PageHighScoreTest, TapGoesToTheBoxesWhenThereAreAnyElseToTheScorePage) {
    struct Case {
        int boxes;
        Ref<GameObject> next, other;
    };
    for (const Case& c : {Case{2, Modules::containOpenBox, Modules::containAchievement},
                          Case{0, Modules::containAchievement, Modules::containOpenBox}}) {
        // The tap hides the page, so each round shows it again. The counters live on between
        // rounds and are compared with their values from before the tap.
        root_->SetActive(true);
        c.next->SetActive(false);
        Modules::totalMysteryBox = c.boxes;
        Modules::nextPageOpenBox = "";
        const int nextBefore = Opened(c.next), otherBefore = Opened(c.other);
        page_->TapToContinue();
        EXPECT_FALSE(root_->activeSelf()) << c.boxes;
        EXPECT_TRUE(c.next->activeSelf()) << c.boxes;
        EXPECT_EQ(Opened(c.next), nextBefore + 1) << c.boxes;
        EXPECT_EQ(Opened(c.other), otherBefore) << c.boxes;
        EXPECT_EQ(Modules::nextPageOpenBox, c.boxes > 0 ? "ShowAchievement" : "") << c.boxes;
    }
}

}  // namespace
}  // namespace kv
