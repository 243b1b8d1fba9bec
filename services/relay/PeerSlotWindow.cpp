#include "services/relay/PeerSlotWindow.h"

#include <enet/enet.h>

#include <algorithm>

namespace kv::relay {
namespace {

// The window whose host this thread is servicing; ENet's intercept callback carries only the host.
thread_local PeerSlotWindow* servicing = nullptr;

// A peer asking to connect has no peer id yet, so its datagrams carry the protocol's maximum.
bool IsConnectionRequest(const ENetHost* host) {
    if (host->receivedDataLength < sizeof(enet_uint16)) return false;
    enet_uint16 peerId = static_cast<enet_uint16>(host->receivedData[0] << 8 | host->receivedData[1]);
    peerId &= ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    return peerId == ENET_PROTOCOL_MAXIMUM_PEER_ID;
}

}  // namespace

PeerSlotWindow::PeerSlotWindow(ENetHost* host) : host_(host), capacity_(host->peerCount) {
    host_->intercept = &PeerSlotWindow::Intercept;
    Fit();
}

PeerSlotWindow::~PeerSlotWindow() {
    host_->intercept = nullptr;
    Open();
}

void PeerSlotWindow::Fit() {
    size_t last = 0;
    for (size_t i = 0; i < host_->peerCount; ++i) {
        if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) last = i + 1;
    }
    host_->peerCount = std::min(capacity_, last + kSpare);
}

void PeerSlotWindow::Open() { host_->peerCount = capacity_; }

void PeerSlotWindow::BeginService() { servicing = this; }
void PeerSlotWindow::EndService() { servicing = nullptr; }

void PeerSlotWindow::Widen() { host_->peerCount = std::min(capacity_, host_->peerCount + 1); }

int PeerSlotWindow::Intercept(ENetHost* host, ENetEvent*) {
    if (servicing && servicing->host_ == host && IsConnectionRequest(host)) servicing->Widen();
    return 0;  // ENet handles the datagram as usual
}

}  // namespace kv::relay
