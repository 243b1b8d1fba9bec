#pragma once
#include <cstddef>

typedef struct _ENetHost ENetHost;
typedef struct _ENetEvent ENetEvent;

namespace kv::relay {

// ENet walks every peer slot of its host, busy or free, each time it sends or services: with the
// relay's few hundred slots that walk was the larger part of forwarding one message. The window
// keeps the slots ENet looks at to the highest one in use plus kSpare free ones, and never hides a
// slot in use.
//
// ENet gives an incoming connection the lowest free slot inside host->peerCount and ignores
// datagrams for slots past it; slots past the window are all free, so hiding them changes nothing
// else. A connection request that arrives while the host is serviced widens the window by one
// slot first, so a burst of newcomers is never turned away for want of a visible free slot.
// Fit() after peers came or went and on a short period; the window opens fully when it goes.
class PeerSlotWindow {
public:
    static constexpr size_t kSpare = 8;

    // Takes the host's slot count as its capacity and narrows it at once.
    explicit PeerSlotWindow(ENetHost* host);
    ~PeerSlotWindow();
    PeerSlotWindow(const PeerSlotWindow&) = delete;
    PeerSlotWindow& operator=(const PeerSlotWindow&) = delete;

    void Fit();
    void Open();
    size_t Capacity() const { return capacity_; }

    // Brackets each enet_host_service call on the host, on the thread making it.
    void BeginService();
    void EndService();

private:
    static int Intercept(ENetHost* host, ENetEvent* event);
    void Widen();

    ENetHost* host_;
    size_t capacity_;
};

}  // namespace kv::relay
