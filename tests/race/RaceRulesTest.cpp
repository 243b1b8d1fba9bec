/*
 * Checks the race rules that need no second player: what a result pays and saves, how player names
 * are cleaned, joined and split, and which pictures of the opponent are accepted or sent. The
 * result and picture tests call the components directly and read the outcome from their fields,
 * the log and the global Modules state. That state carries over between steps, so each step sets
 * the values it depends on. Modules::startViewOnline gates both ends of the picture stream, and
 * ResetView has to come before every new result.
 */
#include <gtest/gtest.h>

#include "online/NetworkMagnager.h"
#include "online/RunEffectViewEnemy.h"
#include "online/SendViewEnemyNew.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/web/ImageCodec.h"
#include "platform/core/ContentPath.h"
#include "platform/core/GameObject.h"
#include "platform/store/PreferenceStore.h"
#include "state/AllLanguages.h"
#include "state/Modules.h"
#include "tests/online/OnlineFixture.h"

namespace kv::test {
namespace {

// The opponent panel's result: once per race, wins counted up to 100, milestones paid once each.
class RaceResultTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        ASSERT_EQ(AllLanguages::Load(ContentPath("lang")), "");
        panel_ = GameObject::Create("PanelViewEnemy")->AddComponent<RunEffectViewEnemy>();
    }
    RunEffectViewEnemy* panel_ = nullptr;
};

TEST_F(RaceResultTest, AWinPaysTheMilestonesByTheTable) {
    // The first two numbers are the state before the win. Milestones lie at 3, 10 and 30 wins and
    // pay 1000, 5000 and 10000. Those reached but not yet paid are paid together, and the title
    // names the highest: from 9 wins with none paid, the tenth win gives 1000 + 5000 = 6000, but
    // with the first already paid only 5000. From 8 wins with none paid, the ninth still pays the
    // overdue 1000.
    struct Case { int totalWin, bonusWin, coins, bonusWinAfter; const char* title; };
    const Case cases[] = {
        {0, 0, 0, 0, ""},          {1, 0, 0, 0, ""},
        {2, 0, 1000, 1, "Won 3 races!"},
        {3, 1, 0, 1, ""},          {8, 0, 1000, 1, "Won 3 races!"},
        {9, 0, 6000, 2, "Won 10 races!"}, {9, 1, 5000, 2, "Won 10 races!"}, {12, 2, 0, 2, ""},
        {29, 0, 16000, 3, "Won 30 races!"}, {29, 1, 15000, 3, "Won 30 races!"}, {29, 2, 10000, 3, "Won 30 races!"},
        {40, 3, 0, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.totalWin) + " wins, milestone " + std::to_string(c.bonusWin));
        Modules::totalWin = c.totalWin;
        Modules::bonusWin = c.bonusWin;
        Modules::winNow = 0;
        // Reopens the panel for another result; without it StartView would ignore every case after
        // the first.
        panel_->ResetView();
        panel_->StartView(true);
        EXPECT_EQ(Modules::winNow, 1);
        EXPECT_EQ(Modules::totalWin, c.totalWin + 1);
        EXPECT_EQ(Modules::bonusWin, c.bonusWinAfter);
        EXPECT_EQ(panel_->bonusCoins, c.coins);
        EXPECT_EQ(panel_->stringTitle, c.title);
        EXPECT_TRUE(panel_->mesWin);
        // Saved with the first bonus as "first;milestone;wins".
        EXPECT_EQ(PreferenceStore::Shared().GetString("SaveBonusWinFirst"),
                  "0;" + std::to_string(c.bonusWinAfter) + ";" + std::to_string(c.totalWin + 1));
    }
}

TEST_F(RaceResultTest, OneResultPerRaceAndWinsStopCountingAtAHundred) {
    panel_->ResetView();
    panel_->StartView(false);
    panel_->StartView(true);  // the opponent leaving after this player lost changes nothing
    EXPECT_EQ(Modules::loseNow, 1);
    EXPECT_EQ(Modules::winNow, 0);
    EXPECT_FALSE(panel_->mesWin);

    Modules::totalWin = 100;
    Modules::bonusWin = 3;
    // Removed so that its absence at the end proves the capped win saved nothing.
    PreferenceStore::Shared().DeleteKey("SaveBonusWinFirst");
    // The earlier loss still holds the panel, so it must be reset before this win can count. The
    // win of the session then goes from 0 to 1 while the total stays at 100.
    panel_->ResetView();
    panel_->StartView(true);
    EXPECT_EQ(Modules::winNow, 1);
    EXPECT_EQ(Modules::totalWin, 100);
    EXPECT_FALSE(PreferenceStore::Shared().HasKey("SaveBonusWinFirst"));
}

TEST(RaceNamesTest, NamesNeverCarryTheListSeparator) {
    struct Case { const char* typed; const char* clean; };
    // Separators and control characters such as the tab are taken out, while letters outside ASCII
    // stay.
    const Case cases[] = {{"Ann", "Ann"}, {"A;nn", "Ann"}, {";;", ""}, {"tab\there", "tabhere"}, {"Zoë", "Zoë"}};
    for (const Case& c : cases) EXPECT_EQ(NetworkMagnager::CleanName(c.typed), c.clean) << c.typed;
    // 64 bytes at most, never cutting a character in two.
    std::string longName(63, 'a');
    // This letter takes two bytes in UTF-8, which makes 65 in all. A cut at 64 would leave half of
    // it, so the whole letter goes and 63 bytes remain.
    longName += "ë";
    EXPECT_EQ(NetworkMagnager::CleanName(longName), std::string(63, 'a'));

    // Joining cleans each name itself, so "B;o" cannot turn into two players. An empty name keeps
    // its place, which gives the trailing separator.
    EXPECT_EQ(NetworkMagnager::JoinNames({"Ann", "B;o", ""}), "Ann;Bo;");
    EXPECT_EQ(NetworkMagnager::SplitNames("a;b;;c"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(NetworkMagnager::SplitNames(""), (std::vector<std::string>{""}));
    // A hostile list cannot grow the room past the relay's largest room.
    std::string many;
    // Uncapped, this would split into 101 names: a hundred times x and an empty one after the last
    // separator.
    for (int i = 0; i < 100; ++i) many += "x;";
    EXPECT_EQ(NetworkMagnager::SplitNames(many).size(), 16u);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// The picture receiver: only a JPEG of at most 60 x 80 is shown, always in the same texture.
class PictureReceiverTest : public OnlineFixture {};

TEST_F(PictureReceiverTest, OnlySmallJpegsAreShownInOneReusedTexture) {
    GameObject* panel = GameObject::Create("ImageCheck");
    auto* receiver = GameObject::Create("PreSyncServer(Clone)")->AddComponent<SendViewEnemyNew>();
    receiver->isWriting = false;
    receiver->myImage = panel->AddComponent<Image>();
    // Creates the texture whose address is kept below, so it has to run first.
    receiver->CallStart();
    Texture* texture = receiver->receiveImage.get();
    auto jpeg = [](int w, int h, uint8_t shade) {
        return ImageCodec::EncodeJpeg(PixelImage{w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, shade)});
    };
    Modules::startViewOnline = true;
    // The garbage opens with the two bytes that start a real JPEG, so a look at the signature
    // alone would not reject it.
    const std::vector<uint8_t> good = jpeg(60, 80, 200), large = jpeg(120, 160, 200), garbage{0xFF, 0xD8, 1, 2, 3};
    // One byte over the limit, which is the 16385 in the log line below.
    const std::vector<uint8_t> huge(SendViewEnemyNew::kMaxPictureBytes + 1, 0xFF);
    for (const auto* bad : {&large, &garbage, &huge}) receiver->OnStreamRead(*bad);
    EXPECT_EQ(receiver->picturesShown, 0);
    EXPECT_EQ(receiver->myImage->sprite, nullptr);
    EXPECT_TRUE(Logged("Opponent picture dropped: JPEG too large: 120 x 160"));
    EXPECT_TRUE(Logged("Opponent picture dropped: 16385 bytes"));
    receiver->OnStreamRead(good);
    receiver->OnStreamRead(jpeg(60, 80, 40));
    EXPECT_EQ(receiver->picturesShown, 2);
    EXPECT_EQ(receiver->receiveImage.get(), texture);
    ASSERT_NE(receiver->myImage->sprite, nullptr);
    EXPECT_EQ(receiver->myImage->sprite->texture(), texture);
    // The two good pictures have shades 200 and 40. JPEG is lossy, so the test asks for less than
    // 80 instead of exactly 40, which still rules out the first picture.
    EXPECT_LT(texture->pixels()[0], 80);  // the newest picture is the one shown
    // After the race (the result shown) a late value is not decoded.
    Modules::startViewOnline = false;
    receiver->OnStreamRead(good);
    EXPECT_EQ(receiver->picturesShown, 2);
}

TEST_F(PictureReceiverTest, TheSenderWritesEachNewPictureOnceAndOnlyDuringARace) {
    auto* sender = GameObject::Create("PreSyncClient(Clone)")->AddComponent<SendViewEnemyNew>();
    sender->CallStart();
    NetBytes value;
    sender->byteImage = {1, 2, 3};
    sender->statusSend = true;
    EXPECT_FALSE(sender->OnStreamWrite(value));  // no race
    Modules::startViewOnline = true;
    // The write refused before the race left the picture waiting, so the same bytes go out now;
    // this successful write uses up the flag.
    EXPECT_TRUE(sender->OnStreamWrite(value));
    EXPECT_EQ(value, (NetBytes{1, 2, 3}));
    EXPECT_FALSE(sender->OnStreamWrite(value));  // nothing new since
}

}  // namespace
}  // namespace kv::test
