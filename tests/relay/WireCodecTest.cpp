/*
 * Checks that the codec turns messages into bytes and back without loss, and that both directions
 * refuse what breaks the wire rules. Encoded is the shared way to bytes: the round trip decodes
 * its output directly, while WithTail and Truncated damage a valid encoding. The hand-written byte
 * lists bypass the encoder, because it would refuse to produce such input.
 */
#include <gtest/gtest.h>

#include "protocol/WireCodec.h"
#include "protocol/WireLimits.h"

namespace kv::relay {
namespace {

// EXPECT rather than ASSERT, since ASSERT needs a void function; after a failed encode the test
// goes on with whatever bytes came back.
std::vector<uint8_t> Encoded(const WireMessage& m) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(WireCodec::Encode(m, &bytes));
    return bytes;
}

// The loop adds a default message for each type number from 1, so type t sits at index t - 1 and a
// new type is covered as soon as kLastMessageType grows. The filled messages that follow give
// types with more fields a second, harder case.
std::vector<WireMessage> OneOfEachType() {
    std::vector<WireMessage> all;
    for (uint8_t t = 1; t <= kLastMessageType; ++t) {
        WireMessage m = WireMessage::Of(static_cast<MessageType>(t));
        all.push_back(m);
    }
    // This reference is valid only until the next push_back, which may move the vector's elements,
    // so fill it in before adding more.
    auto& hello = all[0];
    hello.number = kProtocolVersion;
    hello.text = "v1.0";
    WireMessage create = WireMessage::Of(MessageType::CreateRoom);
    create.text = "Alpha";
    create.name = "ann";
    create.maxPlayers = 2;
    create.visible = false;
    all.push_back(create);
    WireMessage joined = WireMessage::Of(MessageType::RoomJoined);
    joined.text = "Room1";
    // Actor and master differ, as do created and open, so a codec that swapped either pair would
    // fail the comparison.
    joined.actor = 2;
    joined.master = 1;
    joined.created = true;
    joined.open = false;
    joined.players = {{1, "ann"}, {2, "bob"}};
    all.push_back(joined);
    WireMessage list = WireMessage::Of(MessageType::RoomList);
    list.rooms = {{"Room1", 1, 2}, {"Beta", 2, 2}};
    all.push_back(list);
    WireMessage rpc = WireMessage::Of(MessageType::Rpc);
    rpc.number = 1;
    rpc.actor = 7;
    rpc.code = static_cast<uint8_t>(RpcTarget::MasterClient);
    rpc.text = "SendSyncAvatar";
    rpc.argKind = static_cast<uint8_t>(ArgKind::Bytes);
    // Exactly the limit, which must still pass; EncodeRefusesFieldsOverTheirBounds takes one byte
    // more.
    rpc.bytes.assign(kMaxByteArray, 0xAB);
    all.push_back(rpc);
    WireMessage stream = WireMessage::Of(MessageType::Stream);
    stream.number = 1001;
    // The zero in the middle would cut the payload short if it were handled as a C string.
    stream.bytes = {0xFF, 0xD8, 0x00, 0xD9};
    all.push_back(stream);
    return all;
}

TEST(WireCodec, EveryTypeSurvivesARoundTrip) {
    for (const WireMessage& m : OneOfEachType()) {
        WireMessage back;
        std::string error;
        ASSERT_TRUE(WireCodec::Decode(Encoded(m), &back, &error)) << int(m.type) << ": " << error;
        EXPECT_EQ(back, m) << "type " << int(m.type);
    }
}

// Each refused message breaks a single rule. The text is replaced before the last check, so the
// tab alone must cause that refusal.
TEST(WireCodec, EncodeRefusesFieldsOverTheirBounds) {
    std::vector<uint8_t> bytes;
    WireMessage rpc = WireMessage::Of(MessageType::Rpc);
    rpc.text = "SendImage";
    rpc.argKind = static_cast<uint8_t>(ArgKind::Bytes);
    rpc.bytes.assign(kMaxByteArray + 1, 1);
    EXPECT_FALSE(WireCodec::Encode(rpc, &bytes));
    WireMessage join = WireMessage::Of(MessageType::JoinRoom);
    join.text = std::string(kMaxNameLength + 1, 'r');
    EXPECT_FALSE(WireCodec::Encode(join, &bytes));
    join.text = "tab\there";
    EXPECT_FALSE(WireCodec::Encode(join, &bytes));
}

struct Malformed {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
};

std::vector<uint8_t> WithTail(WireMessage m, std::vector<uint8_t> tail) {
    std::vector<uint8_t> bytes = Encoded(m);
    bytes.insert(bytes.end(), tail.begin(), tail.end());
    return bytes;
}

// The cut must not exceed the encoded size, or the unsigned subtraction wraps to a huge length.
std::vector<uint8_t> Truncated(const WireMessage& m, size_t cut) {
    std::vector<uint8_t> bytes = Encoded(m);
    bytes.resize(bytes.size() - cut);
    return bytes;
}

TEST(WireCodec, DecodeRejectsMalformedInputWithAReason) {
    WireMessage join = WireMessage::Of(MessageType::JoinRoom);
    join.text = "Alpha";
    join.name = "ann";
    uint8_t rpc = static_cast<uint8_t>(MessageType::Rpc);
    uint8_t setOpen = static_cast<uint8_t>(MessageType::SetRoomOpen);
    uint8_t joinRoom = static_cast<uint8_t>(MessageType::JoinRoom);
    uint8_t stream = static_cast<uint8_t>(MessageType::Stream);
    // Lengths are two bytes, low byte first: 65, 0 announces 65 characters, and 0x01, 0x40 is
    // 0x4001 = 16385, one over the limit. Neither case supplies the announced data, so the decoder
    // must check the bound before it looks for the content, or the reason would be "truncated".
    const std::vector<Malformed> cases = {
        {"empty", {}, "truncated"},
        {"type zero", {0}, "unknown message type 0"},
        {"type past the last", {uint8_t(kLastMessageType + 1)}, "unknown message type"},
        {"truncated string", Truncated(join, 1), "truncated"},
        {"trailing bytes", WithTail(join, {0}), "trailing"},
        {"flag of 2", {setOpen, 2}, "neither 0 nor 1"},
        {"name too long", {joinRoom, 65, 0}, "longer than 64"},
        {"control character", {joinRoom, 1, 0, '\n', 0, 0}, "control character"},
        {"byte array too long", {stream, 1, 0, 0, 0, 0, 0, 0x01, 0x40}, "longer than 16384"},
        {"unknown target", {rpc, 1, 0, 0, 0, 0, 0, 3, 1, 0, 'M', 0, 0, 0}, "target"},
        {"unknown argument kind", {rpc, 1, 0, 0, 0, 0, 0, 0, 1, 0, 'M', 3, 0, 0}, "argument kind"},
        {"bytes without argument", {rpc, 1, 0, 0, 0, 0, 0, 0, 1, 0, 'M', 0, 1, 0, 9}, "without argument"},
    };
    for (const Malformed& c : cases) {
        WireMessage out;
        std::string error;
        EXPECT_FALSE(WireCodec::Decode(c.bytes, &out, &error)) << c.what;
        // Matching the reason proves that the intended check fired, not some other one that also
        // rejects the bytes.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WireCodec, DecodeRejectsAMessageOverTheTotalBound) {
    // The zeros after the type would read as empty fields and then trailing bytes, so expecting
    // "larger than" shows that the total size is judged first.
    std::vector<uint8_t> huge(kMaxMessageBytes + 1, 0);
    huge[0] = static_cast<uint8_t>(MessageType::Stream);
    WireMessage out;
    std::string error;
    EXPECT_FALSE(WireCodec::Decode(huge, &out, &error));
    EXPECT_NE(error.find("larger than"), std::string::npos) << error;
}

}  // namespace
}  // namespace kv::relay
