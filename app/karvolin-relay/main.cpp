// karvolin-relay: the real-time rooms relay of the two-player race.
#include <CLI/CLI.hpp>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <string>

#include "services/relay/Endpoint.h"
#include "services/relay/RelayServer.h"
#include "services/relay/RelayStatusQuery.h"

namespace {

// Written by the signal handler and read by the serving loop; atomic, so the loop sees the change.
std::atomic<bool> stopRequested{false};

// Sets the flag and nothing more, because little else may be done inside a signal handler; the
// real shutdown runs in Serve.
void RequestStop(int) { stopRequested = true; }

// The status goes to standard output and errors to standard error, so a script can read the one
// without the other.
int PrintStatus(const kv::relay::Endpoint& endpoint) {
    std::string status, error;
    if (!kv::relay::RelayStatusQuery::Fetch(endpoint.host, endpoint.port, 3000, &status, &error)) {
        std::fprintf(stderr, "karvolin-relay: %s\n", error.c_str());
        return 1;
    }
    std::fputs(status.c_str(), stdout);
    return 0;
}

int Serve(kv::relay::RelayOptions options) {
    kv::relay::RelayServer relay;
    std::string error;
    if (!relay.Start(std::move(options), &error)) {
        std::fprintf(stderr, "karvolin-relay: %s\n", error.c_str());
        return 1;
    }
    // Installed once the relay has started; until then either signal ends the process in the
    // default way.
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGINT, RequestStop);
    // The wait inside Service() bounds how long a stop request goes unnoticed.
    while (!stopRequested) relay.Service(100);
    // Runs on the serving thread after its last Service call, so the two do not overlap.
    relay.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"karvolin-relay: rooms, remote calls and the picture stream of the two-player race"};
    std::string listen = "127.0.0.1:5055";
    bool status = false;
    kv::relay::RelayOptions options;
    // The default is a loopback address, so other machines reach the relay only when another host
    // is given.
    app.add_option("--listen", listen, "HOST:PORT to listen on (UDP)")->capture_default_str();
    app.add_flag("--status", status, "print the rooms and peers of the relay at --listen, then exit");
    app.add_option("--game-version", options.gameVersion, "the only game version admitted")->capture_default_str();
    // The default comes from RelayOptions, and a value outside the range is refused while parsing,
    // before any socket is opened.
    app.add_option("--timeout-ms", options.peerTimeoutMs, "drop a peer silent this long")
        ->capture_default_str()->check(CLI::Range(100u, 600000u));
    app.add_option("--max-peers", options.maxPeers, "greeted peers at most")->capture_default_str()->check(CLI::Range(1, 4000));
    app.add_option("--hello-deadline-ms", options.helloDeadlineMs, "drop a peer that has not said hello by then")
        ->capture_default_str()->check(CLI::Range(100u, 60000u));
    app.add_option("--max-pending-peers", options.maxPendingPeers,
                   "peers connected but not greeted; past it the longest silent one is dropped")
        ->capture_default_str()->check(CLI::Range(1, 1000));
    app.add_option("--max-peers-per-address", options.maxPeersPerAddress, "connections from one IP address")
        ->capture_default_str()->check(CLI::Range(1, 4095));
    // The lowest rate, 0.1, means one request in ten seconds.
    app.add_option("--room-ops-per-second", options.roomOpsPerSecond, "room requests one peer may make per second")
        ->capture_default_str()->check(CLI::Range(0.1, 10000.0));
    app.add_option("--lobby-update-ms", options.lobbyUpdateMs, "the lobby's room list is sent at most this often")
        ->capture_default_str()->check(CLI::Range(0u, 10000u));
    // Returns from main by itself on a bad option or on --help.
    CLI11_PARSE(app, argc, argv);

    kv::relay::Endpoint endpoint;
    std::string error;
    if (!kv::relay::Endpoint::Parse(listen, &endpoint, &error)) {
        std::fprintf(stderr, "karvolin-relay: --listen: %s\n", error.c_str());
        // A bad address ends with 2, a relay that cannot start or be asked with 1.
        return 2;
    }
    // Here --listen names the relay to ask; the serving options are parsed but have no effect.
    if (status) return PrintStatus(endpoint);
    // Has to be filled in before the options are moved into Serve.
    options.host = endpoint.host;
    options.port = endpoint.port;
    return Serve(std::move(options));
}
