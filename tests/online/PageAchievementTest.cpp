/*
 * Runs the achievement page against a fake score service, from posting the score to filling the
 * world, country and multiplayer boards. Opening the page posts first, and the boards are
 * requested only once the post has been accepted. Tests set the service's answers and the shared
 * values in Modules, open the page, then run frames until its lists appear. CallStart also
 * consumes the flag that marks a finished run, so a second call acts as an opening from the menu.
 * Further tests cover the tabs, avatars, coin doubling and the hero model.
 */
#include "online/PageAchievement.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include "content/pages/AchievementPage.h"
#include "online/RankingListView.h"
#include "online/ScoreClient.h"
#include "platform/render/Texture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/web/ImageCodec.h"
#include "state/SaveLoadData.h"
#include "tests/online/PageFixture.h"

namespace kv {
namespace {

// These paths must match the links that PageFixture puts into Modules, or answers and request
// counts would belong to addresses the page does not use.
constexpr const char* kPost = "/PostScoreKV.php";
constexpr const char* kWorld = "/GetScoreKV.php";
constexpr const char* kCountry = "/GetScoreCountryKV.php";
constexpr const char* kMultiplayer = "/GetDataMultiplayerKV.php";

class PageAchievementTest : public test::PageFixture {
protected:
    void SetUp() override {
        PageFixture::SetUp();
        // The page is built without being opened, so each test can set answers and run results
        // before Open starts any request.
        root_ = BuildPageAchievement(canvas_->transform(), nullptr);
        Modules::containAchievement = root_;
        page_ = Controller(root_)->GetComponent<PageAchievement>();
    }

    // A page opened after a run that scored 500 and picked up 40 coins.
    void OpenAfterRun() {
        // This flag makes the next CallStart show the run's own score and coins and enable the
        // doubling offer. The total of 1040 already includes the 40 coins, so doubling adds
        // another 40 and gives 1080.
        Modules::showScorePlay = true;
        Modules::scorePlayer = 500.0f;
        Modules::coinPlayer = 40;
        Modules::totalCoin = 1040;
        Open();
    }
    // Activates the page before starting it. Called without OpenAfterRun, this is an opening from
    // the menu, which still posts and loads the boards.
    void Open() {
        root_->SetActive(true);
        page_->CallStart();
    }
    // Each panel reference stays empty until its list has been built, so this turns true only
    // after three usable answers.
    bool AllListsShown() const { return page_->panelTopWorld && page_->panelTopCountry && page_->panelTopMultiplayer; }

    // Needs a list that exists, and returns the names in row order, so comparisons also check the
    // ranking order.
    static std::vector<std::string> Names(const Ref<GameObject>& list) {
        std::vector<std::string> names;
        for (GameObject* row : RankingListView::Rows(*list))
            names.push_back(row->transform()->Find("Name")->gameObject()->GetComponent<Text>()->text);
        return names;
    }
    void AnswerLists() {
        server_.SetAnswer(kPost, "Done");
        // Each line is name;avatar address;score, with Null for a player without a picture. The
        // final line break adds no fourth row, and the country answer shows that it may be left
        // out.
        server_.SetAnswer(kWorld, "Ann;Null;900\nBo;Null;500\nCy;Null;20\n");
        server_.SetAnswer(kCountry, "Bo;Null;500");
        server_.SetAnswer(kMultiplayer, "Di;Null;7\nEd;Null;3");
    }

    GameObject* root_ = nullptr;
    PageAchievement* page_ = nullptr;
};

TEST_F(PageAchievementTest, AfterARunPostsOnceThenFillsEveryBoard) {
    AnswerLists();
    // A non-zero value shows that the finished post clears the count, which is checked below.
    Modules::winNow = 2;
    OpenAfterRun();
    ASSERT_TRUE(RunUntil([&] { return AllListsShown(); }));
    RunSeconds(2.5f);  // the post's one-second look-again must not ask twice

    EXPECT_EQ(server_.RequestsTo(kPost).size(), 1u);
    for (const char* path : {kWorld, kCountry, kMultiplayer}) EXPECT_EQ(server_.RequestsTo(path).size(), 1u) << path;
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_EQ(Names(page_->panelTopWorld), (std::vector<std::string>{"Ann", "Bo", "Cy"}));
    EXPECT_EQ(Names(page_->panelTopCountry), (std::vector<std::string>{"Bo"}));
    EXPECT_EQ(Names(page_->panelTopMultiplayer), (std::vector<std::string>{"Di", "Ed"}));
    EXPECT_EQ(page_->panelTopWorld->transform()->parent(), page_->parentListWorld->transform());
    // There is one slot per row even though these players have no pictures, so slot and row
    // numbers stay in step.
    EXPECT_EQ(page_->listAvatarWorld.size(), 3u);
    for (const Ref<GameObject>& loading : {page_->panelLoadingB, page_->panelLoadingC, page_->panelLoadingD})
        EXPECT_FALSE(loading->activeSelf());

    const std::vector<GameObject*> rows = RankingListView::Rows(*page_->panelTopWorld);
    EXPECT_EQ(rows[1]->GetComponent<Image>()->color, Modules::colorListLine);
    EXPECT_NE(rows[0]->GetComponent<Image>()->color, Modules::colorListLine);
    // The run's values are expected here; an opening from the menu shows the best score instead.
    EXPECT_EQ(page_->textHighScore->text, "500");
    EXPECT_EQ(page_->textHighCoin->text, "40");
    EXPECT_EQ(page_->textCoin->text, "1040");
    EXPECT_FALSE(Modules::showScorePlay);
}

TEST_F(PageAchievementTest, AReopenedPageReplacesItsListsWithTheNewAnswer) {
    AnswerLists();
    Open();
    ASSERT_TRUE(RunUntil([&] { return AllListsShown(); }));
    // The old list stays on the page until the new answer comes, so a changed pointer marks the
    // replacement.
    GameObject* first = page_->panelTopWorld.get();
    server_.SetAnswer(kWorld, "Zed;Null;1000");
    Open();
    ASSERT_TRUE(RunUntil([&] { return page_->panelTopWorld.get() != first; }));
    // One more frame runs before the children are counted; an old list still attached would make
    // the count four.
    engine_->Frame(kFrame);
    EXPECT_EQ(Names(page_->panelTopWorld), (std::vector<std::string>{"Zed"}));
    EXPECT_EQ(page_->parentListWorld->transform()->childCount(), 3);  // heading, loading text, one list
}

TEST_F(PageAchievementTest, AFailedPostLeavesTheListsUnrequested) {
    server_.SetAnswer(kPost, "done");  // only "Done" counts
    Open();
    ASSERT_TRUE(RunUntil([&] { return !server_.RequestsTo(kPost).empty(); }));
    // Three seconds go well past the one-second look-again, so a late request for the boards would
    // be seen.
    RunSeconds(3.0f);
    EXPECT_FALSE(Controller(root_)->GetComponent<ScoreClient>()->statusPost);
    for (const char* path : {kWorld, kCountry, kMultiplayer}) EXPECT_TRUE(server_.RequestsTo(path).empty()) << path;
    for (const Ref<GameObject>& loading : {page_->panelLoadingB, page_->panelLoadingC, page_->panelLoadingD})
        EXPECT_TRUE(loading->activeSelf());
}

TEST_F(PageAchievementTest, NoListKeepsTheLoadingText) {
    server_.SetAnswer(kPost, "Done");
    // The service answers null when it has no list; this must build no empty panel.
    server_.SetAnswer(kWorld, "null");
    Open();
    ASSERT_TRUE(RunUntil([&] { return !server_.RequestsTo(kWorld).empty(); }));
    // The request is seen before its answer is handled, so checking at once would pass without
    // testing anything.
    RunSeconds(0.5f);
    EXPECT_FALSE(page_->panelTopWorld);
    EXPECT_TRUE(page_->panelLoadingB->activeSelf());
}

TEST_F(PageAchievementTest, EachTabShowsItsOwnListAndHidesTheOtherThree) {
    Open();
    using Click = void (PageAchievement::*)();
    // Each case pairs a click method with the list it must show. The friend tab comes first and
    // last, so it is checked both right after opening and on return from another tab.
    const std::pair<Click, Ref<GameObject> PageAchievement::*> cases[] = {
        {&PageAchievement::ButtonTopFacebookClick, &PageAchievement::parentListFriend},
        {&PageAchievement::ButtonTopCountryClick, &PageAchievement::parentListCountry},
        {&PageAchievement::ButtonTopWorldClick, &PageAchievement::parentListWorld},
        {&PageAchievement::ButtonTopMultiplayerClick, &PageAchievement::parentListMultiplayer},
        {&PageAchievement::ButtonTopFacebookClick, &PageAchievement::parentListFriend},
    };
    for (const auto& [click, expected] : cases) {
        (page_->*click)();
        // Counting the active lists catches one left open beside the expected one, which the
        // second check alone would miss.
        int shown = 0;
        for (const Ref<GameObject>& list : {page_->parentListFriend, page_->parentListCountry, page_->parentListWorld,
                                            page_->parentListMultiplayer})
            shown += list->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE((page_->*expected)->activeSelf());
    }
}

TEST_F(PageAchievementTest, PlayerNamesWithMarkupStayPlain) {
    server_.SetAnswer(kPost, "Done");
    // One name has a complete tag pair and the other an unclosed tag. Both must appear letter for
    // letter, with rich text off, so a player cannot style the board through a name.
    server_.SetAnswer(kWorld, "<color=red>Eve</color>;Null;10\n<b>Max;Null;5");
    Open();
    ASSERT_TRUE(RunUntil([&] { return bool(page_->panelTopWorld); }));
    for (GameObject* row : RankingListView::Rows(*page_->panelTopWorld))
        EXPECT_FALSE(row->transform()->Find("Name")->gameObject()->GetComponent<Text>()->richText);
    EXPECT_EQ(Names(page_->panelTopWorld), (std::vector<std::string>{"<color=red>Eve</color>", "<b>Max"}));
}

TEST_F(PageAchievementTest, AvatarsArriveCutIntoTheirRows) {
    // The picture is neither square nor the expected size, with four bytes per pixel: 200 x 150 x
    // 4 = 120000 bytes. The 128 x 128 result therefore shows that it was cropped and scaled.
    PixelImage picture{200, 150, std::vector<std::uint8_t>(200 * 150 * 4, 200)};
    const std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(picture);
    // The handler refers to the encoded bytes, which are declared earlier and so outlive this
    // server.
    test::LocalServer pictures([&](httplib::Server& s) {
        s.Get("/a.jpg", [&](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
        });
    });
    server_.SetAnswer(kPost, "Done");
    // The rows cover no address, a working picture and one the server does not have.
    server_.SetAnswer(kWorld, "Ann;Null;9\nBo;" + pictures.Url("/a.jpg") + ";5\nCy;" + pictures.Url("/missing.jpg") + ";1");
    Open();
    ASSERT_TRUE(RunUntil([&] { return page_->listAvatarWorld.size() == 3 && page_->listAvatarWorld[1]; }));
    // The wait ends with the good picture, so extra frames let the missing one's reply arrive as
    // well.
    RunSeconds(0.5f);
    // Rows without a picture keep an empty slot, so the good picture stays at index 1, beside Bo's
    // row.
    EXPECT_EQ(page_->listAvatarWorld[0], nullptr);
    EXPECT_EQ(page_->listAvatarWorld[2], nullptr);
    EXPECT_EQ(page_->listAvatarWorld[1]->width(), 128);
    EXPECT_EQ(page_->listAvatarWorld[1]->height(), 128);
    const std::vector<GameObject*> rows = RankingListView::Rows(*page_->panelTopWorld);
    Image* avatar = rows[1]->transform()->Find("Avatar")->gameObject()->GetComponent<Image>();
    EXPECT_EQ(avatar->sprite->texture(), page_->listAvatarWorld[1].get());
    Image* placeholder = rows[2]->transform()->Find("Avatar")->gameObject()->GetComponent<Image>();
    EXPECT_NE(placeholder->sprite->texture(), nullptr);  // the authored picture stays
    EXPECT_NE(placeholder->sprite->texture(), page_->listAvatarWorld[1].get());
}

TEST_F(PageAchievementTest, DoubleCoinsPaysOnceAndSavesAtOnce) {
    OpenAfterRun();
    page_->DoubleCoins();
    // This records which reward the ad is for, before CallReward reports how the viewing ended.
    EXPECT_EQ(Modules::itemBonusViewAds, "DoubleCoins");
    // An ad that was not completed pays nothing but leaves the offer open, so the next call can
    // still pay.
    page_->CallReward(false);
    EXPECT_EQ(Modules::totalCoin, 1040);

    page_->CallReward(true);
    // The repeated report must not pay again: the first makes 1040 into 1080 and the run's 40 into
    // 80, and the second changes nothing.
    page_->CallReward(true);
    EXPECT_EQ(Modules::totalCoin, 1080);
    // The saved total is read straight after the reward, with no frame in between, so the coins do
    // not depend on a later save.
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1080");
    EXPECT_EQ(page_->textCoin->text, "1080");
    EXPECT_EQ(page_->textHighCoin->text, "80");
    EXPECT_FALSE(page_->doubleCoin->interactable);
    EXPECT_FALSE(page_->IsInvoking("BlinkDoubleCoin"));
}

TEST_F(PageAchievementTest, DoublingAfterThePageClosedDoesNothing) {
    OpenAfterRun();
    page_->ButtonGoHomeClick();
    // Going home swaps the two containers, and a reward reported after that must leave the total
    // at 1040.
    EXPECT_FALSE(root_->activeSelf());
    EXPECT_TRUE(Modules::containMainGame->activeSelf());
    page_->CallReward(true);
    EXPECT_EQ(Modules::totalCoin, 1040);
}

TEST_F(PageAchievementTest, TheOfferBlinksAfterARunAndStaysStillFromTheMenu) {
    OpenAfterRun();
    Image* offer = page_->doubleCoin->gameObject()->GetComponent<Image>();
    EXPECT_TRUE(page_->doubleCoin->interactable);
    // Blinking starts on colour B at once and shows the other colour at each half-second check.
    EXPECT_EQ(offer->color, page_->colorBlinkCoinB);
    RunSeconds(0.5f);
    EXPECT_EQ(offer->color, page_->colorBlinkCoinA);
    RunSeconds(0.5f);
    EXPECT_EQ(offer->color, page_->colorBlinkCoinB);

    Modules::showScorePlay = false;
    page_->CallStart();
    // Long enough for several colour changes, so a blink left over from the first opening would be
    // noticed here or by the disabled button.
    RunSeconds(1.2f);
    EXPECT_EQ(offer->color, page_->colorBlinkCoinA);
    EXPECT_FALSE(page_->doubleCoin->interactable);
    EXPECT_EQ(page_->textHighScore->text, "100");  // the best score, from the menu
}

TEST_F(PageAchievementTest, ShowsTheStunnedHeroAfterARun) {
    GameObject* stunned = GameObject::Create("HeroStun");
    // The template is inactive, so the later activeInHierarchy check proves that the page switches
    // its copy on.
    stunned->SetActive(false);
    // Set on the hero template before opening, since the page copies the model from there while it
    // starts.
    Modules::listHeroUse[0]->GetComponent<HeroController>()->modelIdelStun = stunned;
    OpenAfterRun();
    ASSERT_TRUE(page_->mainCharacter);
    EXPECT_EQ(page_->mainCharacter->name(), "HeroStun(Clone)");
    EXPECT_TRUE(page_->mainCharacter->activeInHierarchy());

    page_->CallStart();  // from the menu now: the hero itself, the old model gone
    // The frame lets the old model go before the controller's children are counted; two models
    // would give 2.
    engine_->Frame(kFrame);
    EXPECT_EQ(page_->mainCharacter->name(), "Hero(Clone)");
    EXPECT_EQ(page_->mainCharacter->GetComponent<HeroController>()->onlyShowMenu, 2);
    EXPECT_EQ(Controller(root_)->transform()->childCount(), 1);
}

}  // namespace
}  // namespace kv
