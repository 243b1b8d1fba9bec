#pragma once
#include <span>

#include "platform/net/NetTypes.h"

namespace kv {

// One view's share of the stream. In each round the owner is asked to write and the other
// members read what it wrote.
class NetStreamObserver {
public:
    virtual ~NetStreamObserver() = default;
    // Owner side: fill value and return true to send it this round; false sends nothing.
    virtual bool OnStreamWrite(NetBytes& value) = 0;
    // Reader side: the owner's newest value (older ones that arrive late are dropped).
    virtual void OnStreamRead(std::span<const uint8_t> value) = 0;
};

}  // namespace kv
