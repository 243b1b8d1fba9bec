#pragma once
#include <cstddef>
#include <cstdint>

namespace kv::relay {

// Bounds of everything that crosses the wire; a message outside them is malformed.
// A 60 x 80 JPEG picture is 2-4 KiB and a 128 x 128 avatar 5-8 KiB, so byte arrays get 16 KiB.
inline constexpr uint16_t kProtocolVersion = 1;
inline constexpr size_t kMaxMessageBytes = 20 * 1024;
inline constexpr size_t kMaxByteArray = 16 * 1024;
inline constexpr size_t kMaxVersionLength = 16;
inline constexpr size_t kMaxNameLength = 64;     // player, room, method and template names
inline constexpr size_t kMaxReasonLength = 200;
inline constexpr size_t kMaxStatusLength = 16 * 1024;
inline constexpr size_t kMaxListedRooms = 64;
inline constexpr size_t kMaxRoomPlayers = 16;
inline constexpr size_t kMaxBufferedCreations = 64;  // networked creations kept per room for joiners
inline constexpr uint32_t kViewsPerActor = 1000;     // actor n owns view ids n*1000 .. n*1000+999

// ENet channels: room operations and calls are reliable and ordered, the stream is not.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStreamChannel = 1;
inline constexpr size_t kChannelCount = 2;

// Data of an ENet disconnect, so each side can tell a goodbye from a time-out (which carries 0).
inline constexpr uint32_t kDisconnectGoodbye = 1;
inline constexpr uint32_t kDisconnectRelayStopping = 2;

}  // namespace kv::relay
