#include <gtest/gtest.h>

#include "online/NetworkMagnager.h"
#include "online/OnlineNet.h"
#include "platform/core/GameObject.h"
#include "platform/render/Texture.h"
#include "platform/web/ImageCodec.h"
#include "state/GameSettings.h"
#include "state/Modules.h"
#include "tests/online/OnlineFixture.h"
#include "tests/relay/RelayTestKit.h"

namespace kv::test {
namespace {

std::vector<uint8_t> Jpeg(int width, int height) {
    PixelImage image{width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height * 4, 200)};
    return ImageCodec::EncodeJpeg(image);
}

// The game's race manager in a room of a real relay with a second member played by a test client,
// which sends what an honest game would and what a hostile one might.
class RaceRemoteCallTest : public OnlineFixture {
protected:
    void SetUp() override {
        OnlineFixture::SetUp();
        ASSERT_TRUE(rig_.started) << rig_.error;
        std::string error;
        ASSERT_TRUE(GameSettings::SetRelay("127.0.0.1:" + std::to_string(rig_.server.Port()), &error)) << error;
        OnlineNet::Shutdown();
        Modules::namePlayOnline = "Me";
        GameObject* object = GameObject::Create("NetworkManager");
        manager_ = object->AddComponent<NetworkMagnager>();
        rig_.tick = [this] { engine_->Frame(kFrame); };
        net().SetPlayerName("Me");
        ASSERT_TRUE(net().Connect(OnlineNet::kGameVersion));
        ASSERT_TRUE(rig_.PumpUntil([&] { return net().InLobby(); }));
    }
    void TearDown() override {
        OnlineNet::Shutdown();
        GameSettings::Reset();
        OnlineFixture::TearDown();
    }
    static NetClient& net() { return OnlineNet::Client(); }
    TestClient& Other() {
        TestClient& other = rig_.AddClient("Other");
        EXPECT_TRUE(rig_.Connect(other));
        return other;
    }
    // Lets every call in flight arrive.
    void Settle() { rig_.PumpUntil([] { return false; }, 150); }

    RelayRig rig_;
    NetworkMagnager* manager_ = nullptr;
};

TEST_F(RaceRemoteCallTest, AsMasterOnlyHonestCallsFromTheJoinerAreHonoured) {
    ASSERT_TRUE(net().CreateRoom("", {}));
    ASSERT_TRUE(rig_.PumpUntil([&] { return net().InRoom(); }));
    TestClient& other = Other();
    ASSERT_TRUE(other.net.JoinRoom(net().RoomName()));
    ASSERT_TRUE(rig_.PumpUntil([&] { return net().PlayerCount() == 2; }));
    other.net.Rpc(1, "AskJoinRoom", NetTarget::MasterClient, std::string("Ot;her"));
    ASSERT_TRUE(rig_.PumpUntil([&] { return Modules::listNamePlayer.size() == 2; }));
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Me", "Other"}));
    ASSERT_TRUE(rig_.PumpUntil([&] { return other.events.Saw("rpc SendJoinRoom on 1 from 1: text Me;Other"); }));

    // The joiner is not the master: none of the master's calls count from it.
    other.net.Rpc(1, "SendStartGame", NetTarget::All);
    other.net.Rpc(1, "SendKickPlayer", NetTarget::Others, std::string("Me"));
    other.net.Rpc(1, "SendSyncServer", NetTarget::Others);
    other.net.Rpc(1, "SendJoinRoom", NetTarget::Others, std::string("x;y;z"));
    other.net.Rpc(1, "AskJoinRoom", NetTarget::MasterClient, std::string("Third"));  // the room is full
    Settle();
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_TRUE(net().InRoom());
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Me", "Other"}));
    EXPECT_FALSE(other.events.Saw("rpc SendSyncClient on 1 from 1"));
    EXPECT_TRUE(Logged("Remote call ignored: SendStartGame from player 2"));

    // Pictures that are not a small JPEG are dropped with a line; a good one becomes the avatar.
    other.net.Rpc(1, "SendSyncAvatar", NetTarget::Others, NetBytes{1, 2, 3, 4});
    other.net.Rpc(1, "SendSyncAvatar", NetTarget::Others, NetBytes(Jpeg(300, 200)));
    Settle();
    EXPECT_EQ(Modules::fbEnemyAvatar, nullptr);
    EXPECT_TRUE(Logged("Opponent avatar dropped: bad JPEG"));
    EXPECT_TRUE(Logged("Opponent avatar dropped: JPEG too large: 300 x 200"));
    other.net.Rpc(1, "SendSyncAvatar", NetTarget::Others, NetBytes(Jpeg(64, 48)));
    ASSERT_TRUE(rig_.PumpUntil([] { return Modules::fbEnemyAvatar != nullptr; }));
    EXPECT_EQ(manager_->receiveImage->width(), 64);

    // The master's own start: the handshake runs through the joiner and the race starts.
    manager_->StartGame();
    ASSERT_TRUE(rig_.PumpUntil([&] { return other.events.Saw("rpc SendSyncServer on 1 from 1"); }));
    EXPECT_FALSE(net().IsRoomOpen());
    other.net.Rpc(1, "SendSyncClient", NetTarget::MasterClient);
    ASSERT_TRUE(rig_.PumpUntil([] { return Modules::startViewOnline; }));
    EXPECT_TRUE(other.events.Saw("rpc SendStartGame on 1 from 1"));

    // A run that ends off the playable area resets the room without a result: this player still
    // leaves, so the opponent is told and wins.
    Modules::startViewOnline = false;
    manager_->ResetRoom();
    ASSERT_TRUE(rig_.PumpUntil([&] { return other.events.Saw("player left Me"); }));
}

TEST_F(RaceRemoteCallTest, AsJoinerTheMastersCallsRuleAndTheListIsTakenApartWithCare) {
    TestClient& master = Other();
    ASSERT_TRUE(master.net.CreateRoom("Duel", {}));
    ASSERT_TRUE(rig_.PumpUntil([&] { return master.net.InRoom(); }));
    ASSERT_TRUE(net().JoinRoom("Duel"));
    // On entering, the joiner asks the master to list it.
    ASSERT_TRUE(rig_.PumpUntil([&] { return master.events.Saw("rpc AskJoinRoom on 1 from 2: text Me"); }));

    master.net.Rpc(1, "SendJoinRoom", NetTarget::Others, std::string("Boss;;Me"));
    ASSERT_TRUE(rig_.PumpUntil([] { return Modules::listNamePlayer.size() == 3; }));
    EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Boss", "", "Me"}));
    // Only the master keeps the list: a joiner asked to add a name does nothing.
    master.net.Rpc(1, "AskJoinRoom", NetTarget::All, std::string("Intruder"));
    master.net.Rpc(1, "SendKickPlayer", NetTarget::Others, std::string("Someone else"));
    Settle();
    EXPECT_EQ(Modules::listNamePlayer.size(), 3u);
    EXPECT_TRUE(net().InRoom());
    master.net.Rpc(1, "SendKickPlayer", NetTarget::Others, std::string("Me"));
    ASSERT_TRUE(rig_.PumpUntil([&] { return master.events.Saw("player left Me"); }));
    EXPECT_FALSE(net().InRoom());
    EXPECT_TRUE(Modules::listNamePlayer.empty());  // the room was reset on leaving
}

}  // namespace
}  // namespace kv::test
