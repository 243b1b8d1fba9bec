/*
 * Turns a WireMessage into bytes and back through one shared field list. Encode writes the type
 * byte and runs Fields with a ByteWriter; Decode reads the type and runs the same Fields with a
 * ByteReader, then checks values and leftover bytes. Both classes offer the same field methods,
 * which return false on failure, so the && chains stop at the first bad field. The reader also
 * keeps the reason, which Decode passes to its caller.
 */
#include "protocol/WireCodec.h"

#include <algorithm>

#include "protocol/WireLimits.h"

namespace kv::relay {
namespace {

bool IsCleanName(const std::string& s) {
    return std::none_of(s.begin(), s.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters.
        // UTF-8 names pass: 0xC3 is 195, not below 32.
        auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7f;
    });
}

// Takes its fields by non-const reference only to match ByteReader, so that Fields compiles with
// either.
class ByteWriter {
public:
    explicit ByteWriter(std::vector<uint8_t>* out) : out_(out) {}
    bool U8(uint8_t& v) { out_->push_back(v); return true; }
    bool Bool(bool& v) { out_->push_back(v ? 1 : 0); return true; }
    bool U16(uint16_t& v) { return Little(v, 2); }
    bool U32(uint32_t& v) { return Little(v, 4); }
    bool Text(std::string& s, size_t max) {
        // Checked before anything is written, and it keeps the cast below exact: a u16 length
        // holds up to 65535 and the largest bound in use is 16384.
        if (s.size() > max) return false;
        uint16_t n = static_cast<uint16_t>(s.size());
        U16(n);
        out_->insert(out_->end(), s.begin(), s.end());
        return true;
    }
    bool Name(std::string& s) { return IsCleanName(s) && Text(s, kMaxNameLength); }
    bool Bytes(std::vector<uint8_t>& b, size_t max) {
        if (b.size() > max) return false;
        uint16_t n = static_cast<uint16_t>(b.size());
        U16(n);
        out_->insert(out_->end(), b.begin(), b.end());
        return true;
    }
    template <class T, class Item>
    bool List(std::vector<T>& items, size_t max, Item item) {
        if (items.size() > max) return false;
        // The count is one byte, so a bound passed as max must stay at or below 255; the largest
        // in use is 64.
        uint8_t n = static_cast<uint8_t>(items.size());
        U8(n);
        return std::all_of(items.begin(), items.end(), [&](T& t) { return item(*this, t); });
    }

private:
    bool Little(uint32_t v, int width) {
        // Lowest byte first: 1000 is 0x03E8 and goes out as E8 03.
        for (int i = 0; i < width; ++i) out_->push_back(static_cast<uint8_t>(v >> (8 * i)));
        return true;
    }
    std::vector<uint8_t>* out_;
};

class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
    bool U8(uint8_t& v) {
        if (!Need(1)) return false;
        v = data_[pos_++];
        return true;
    }
    bool Bool(bool& v) {
        uint8_t b = 0;
        if (!U8(b)) return false;
        // Refusing other values leaves exactly one encoding for each flag.
        if (b > 1) return Fail("flag is neither 0 nor 1");
        v = b == 1;
        return true;
    }
    bool U16(uint16_t& v) {
        uint32_t w = 0;
        if (!Little(w, 2)) return false;
        v = static_cast<uint16_t>(w);
        return true;
    }
    bool U32(uint32_t& v) { return Little(v, 4); }
    bool Text(std::string& s, size_t max) {
        uint16_t n = 0;
        if (!U16(n)) return false;
        // The bound is tested before the remaining size, so an oversized length is reported as
        // such even when the message is also cut short.
        if (n > max) return Fail("text longer than " + std::to_string(max) + " bytes");
        if (!Need(n)) return false;
        s.assign(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return true;
    }
    bool Name(std::string& s) {
        if (!Text(s, kMaxNameLength)) return false;
        return IsCleanName(s) || Fail("control character in a name");
    }
    bool Bytes(std::vector<uint8_t>& b, size_t max) {
        uint16_t n = 0;
        if (!U16(n)) return false;
        if (n > max) return Fail("byte array longer than " + std::to_string(max) + " bytes");
        if (!Need(n)) return false;
        b.assign(data_.begin() + pos_, data_.begin() + pos_ + n);
        pos_ += n;
        return true;
    }
    template <class T, class Item>
    bool List(std::vector<T>& items, size_t max, Item item) {
        uint8_t n = 0;
        if (!U8(n)) return false;
        if (n > max) return Fail("list longer than " + std::to_string(max) + " items");
        // The count is already bounded, so a message cannot force a large allocation here. Items
        // are then filled in place and reading stops at the first bad one.
        items.resize(n);
        return std::all_of(items.begin(), items.end(), [&](T& t) { return item(*this, t); });
    }
    // Keeps the first reason, the one nearest the cause, and returns false so that callers can
    // return it directly.
    bool Fail(std::string reason) {
        if (error_.empty()) error_ = std::move(reason);
        return false;
    }
    bool AtEnd() const { return pos_ == data_.size(); }
    const std::string& Error() const { return error_; }

private:
    // Compares with what is left instead of adding to pos_. The subtraction cannot wrap, because
    // pos_ advances only after this check and so stays within the data.
    bool Need(size_t n) { return data_.size() - pos_ >= n || Fail("message truncated"); }
    bool Little(uint32_t& v, int width) {
        if (!Need(width)) return false;
        v = 0;
        for (int i = 0; i < width; ++i) v |= uint32_t{data_[pos_++]} << (8 * i);
        return true;
    }
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    std::string error_;
};

// Also serves as the item function that List calls for each element.
template <class IO>
bool Player(IO& io, WirePlayer& p) {
    return io.U16(p.actor) && io.Name(p.name);
}

template <class IO>
bool Room(IO& io, WireRoom& r) {
    return io.Name(r.name) && io.U8(r.players) && io.U8(r.maxPlayers);
}

// One field list per type serves both directions, so encoder and decoder cannot drift apart.
template <class IO>
bool Fields(IO& io, WireMessage& m) {
    // The order of the fields is the wire format: moving, adding or removing one changes it for
    // both sides.
    switch (m.type) {
    case MessageType::Hello:
        return io.U32(m.number) && io.Text(m.text, kMaxVersionLength);
    case MessageType::CreateRoom:
        return io.Name(m.text) && io.U8(m.maxPlayers) && io.Bool(m.visible) && io.Bool(m.open) &&
               io.Name(m.name);
    case MessageType::JoinRoom:
        return io.Name(m.text) && io.Name(m.name);
    case MessageType::JoinRandom:
        return io.Name(m.name);
    // These messages are the type byte alone; when decoding, anything after it fails as trailing
    // bytes.
    case MessageType::LeaveRoom:
    case MessageType::StatusRequest:
    case MessageType::Welcome:
    case MessageType::RoomLeft:
        return true;
    case MessageType::SetRoomOpen:
    case MessageType::RoomOpenChanged:
        return io.Bool(m.open);
    case MessageType::Refused:
        return io.Text(m.text, kMaxReasonLength);
    case MessageType::RoomJoined:
        return io.Name(m.text) && io.U8(m.maxPlayers) && io.Bool(m.visible) && io.Bool(m.open) &&
               io.Bool(m.created) && io.U16(m.actor) && io.U16(m.master) &&
               io.List(m.players, kMaxRoomPlayers, Player<IO>);
    case MessageType::JoinFailed:
        return io.U8(m.code) && io.Text(m.text, kMaxReasonLength);
    case MessageType::PlayerJoined:
        return io.U16(m.actor) && io.Name(m.name);
    case MessageType::PlayerLeft:
        return io.U16(m.actor) && io.U16(m.master);
    case MessageType::RoomList:
        return io.List(m.rooms, kMaxListedRooms, Room<IO>);
    case MessageType::StatusReply:
        return io.Text(m.text, kMaxStatusLength);
    // The largest message: 1 type byte, 4 + 2 + 1 for the numbers, 2 + 64 for the name, 1 for the
    // kind and 2 + 16384 for the bytes make 16461, under the limit of 20480.
    case MessageType::Rpc:
        return io.U32(m.number) && io.U16(m.actor) && io.U8(m.code) && io.Name(m.text) &&
               io.U8(m.argKind) && io.Bytes(m.bytes, kMaxByteArray);
    case MessageType::Create:
        return io.U32(m.number) && io.U16(m.actor) && io.U8(m.code) && io.Name(m.text);
    case MessageType::Stream:
        return io.U32(m.number) && io.U16(m.actor) && io.Bytes(m.bytes, kMaxByteArray);
    }
    // Reached only by a type outside the enumeration, which makes Encode fail.
    return false;
}

// Checks that span fields: enumerations in range and arguments that match their kind.
bool CheckValues(const WireMessage& m, ByteReader& reader) {
    if (m.type == MessageType::Rpc) {
        // MasterClient is the last target with value 2, so a code of 3 or more is refused. A value
        // added to the enumeration at the end must replace it here.
        if (m.code > static_cast<uint8_t>(RpcTarget::MasterClient)) return reader.Fail("unknown call target");
        if (m.argKind > static_cast<uint8_t>(ArgKind::Bytes)) return reader.Fail("unknown argument kind");
        if (m.argKind == static_cast<uint8_t>(ArgKind::None) && !m.bytes.empty())
            return reader.Fail("argument bytes on a call without argument");
    }
    if (m.type == MessageType::JoinFailed && m.code > static_cast<uint8_t>(JoinKind::Create))
        return reader.Fail("unknown request kind");
    return true;
}

}  // namespace

bool WireCodec::Encode(const WireMessage& message, std::vector<uint8_t>* out) {
    out->clear();
    out->push_back(static_cast<uint8_t>(message.type));
    ByteWriter writer(out);
    // The writer only reads the fields; Fields() takes them by reference to serve the reader too.
    return Fields(writer, const_cast<WireMessage&>(message)) && out->size() <= kMaxMessageBytes;
}

bool WireCodec::Decode(std::span<const uint8_t> data, WireMessage* out, std::string* error) {
    ByteReader reader(data);
    *out = WireMessage{};
    uint8_t type = 0;
    // The lambda gives every check an early exit while the reason is copied out in one place. On
    // failure *out may hold the fields read so far.
    bool ok = [&] {
        if (data.size() > kMaxMessageBytes) return reader.Fail("message larger than " + std::to_string(kMaxMessageBytes) + " bytes");
        if (!reader.U8(type)) return false;
        // Types run from 1 to kLastMessageType without gaps, so this range test is enough for the
        // cast below.
        if (type == 0 || type > kLastMessageType) return reader.Fail("unknown message type " + std::to_string(type));
        out->type = static_cast<MessageType>(type);
        if (!Fields(reader, *out) || !CheckValues(*out, reader)) return false;
        return reader.AtEnd() || reader.Fail("trailing bytes after the message");
    }();
    // The caller may pass null when it does not need the reason.
    if (!ok && error) *error = reader.Error();
    return ok;
}

}  // namespace kv::relay
