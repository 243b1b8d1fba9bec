/*
 * Fetches a relay's status text over a short-lived ENet connection, blocking the caller until it
 * ends. Fetch connects, sends one StatusRequest once the connect event arrives, then hands each
 * received packet to ReadAnswer, which decides whether the exchange is over. A reply fills the
 * status, while a refusal, an undecodable packet, a disconnect or the deadline yields false with
 * an error text.
 */
#include "services/relay/RelayStatusQuery.h"

#include <enet/enet.h>

#include <chrono>
#include <span>
#include <vector>

#include "protocol/WireCodec.h"
#include "protocol/WireLimits.h"

namespace kv::relay {
namespace {

bool SendRequest(ENetPeer* peer) {
    std::vector<uint8_t> bytes;
    WireCodec::Encode(WireMessage::Of(MessageType::StatusRequest), &bytes);
    return enet_peer_send(peer, kReliableChannel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE)) == 0;
}

// Reads the answer: true when the event ends the exchange.
bool ReadAnswer(const ENetEvent& event, std::string* status, std::string* error, bool* ok) {
    WireMessage m;
    std::string why;
    if (!WireCodec::Decode(std::span<const uint8_t>(event.packet->data, event.packet->dataLength), &m, &why)) {
        *error = "malformed answer: " + why;
        return true;
    }
    if (m.type == MessageType::StatusReply) {
        *status = m.text;
        *ok = true;
        return true;
    }
    if (m.type == MessageType::Refused) {
        *error = "refused: " + m.text;
        return true;
    }
    // Other message types are skipped, so the loop keeps waiting for the real answer until the
    // deadline.
    return false;
}

}  // namespace

bool RelayStatusQuery::Fetch(const std::string& host, uint16_t port, uint32_t timeoutMs, std::string* status,
                             std::string* error) {
    if (enet_initialize() != 0) {
        *error = "ENet failed to initialise";
        return false;
    }
    ENetAddress address{};
    if (enet_address_set_host(&address, host.c_str()) != 0) {
        *error = "cannot resolve '" + host + "'";
        return false;
    }
    address.port = port;
    // A null address makes a client-only host, and one peer slot is enough for this single
    // connection.
    ENetHost* client = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    ENetPeer* peer = client ? enet_host_connect(client, &address, kChannelCount, 0) : nullptr;
    if (!peer) {
        if (client) enet_host_destroy(client);
        *error = "cannot open a socket";
        return false;
    }
    bool ok = false, done = false;
    *error = "no answer from " + host + ":" + std::to_string(port);
    // Name resolution has already happened, so its time does not count against timeoutMs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    ENetEvent event;
    while (!done && std::chrono::steady_clock::now() < deadline) {
        // Waiting in 20 ms slices rechecks the deadline often, so a 1000 ms timeout overruns by
        // about one slice at most.
        if (enet_host_service(client, &event, 20) <= 0) continue;
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            SendRequest(peer);
        } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            done = ReadAnswer(event, status, error, &ok);
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            done = true;
        }
    }
    if (ok) error->clear();
    // Sends the disconnect notice at once, without waiting for an acknowledgement, because the
    // host is destroyed next and peer dies with it.
    enet_peer_disconnect_now(peer, 1);
    enet_host_destroy(client);
    return ok;
}

}  // namespace kv::relay
