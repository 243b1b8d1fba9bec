/*
 * Owns the process's single relay client. Client() builds it on first use from the relay host and
 * port in the game settings and gives it a preference adapter; Shutdown() closes and destroys it,
 * after which a later Client() call builds a fresh one from the settings of that moment.
 */
#include "online/OnlineNet.h"

#include <memory>

#include "platform/store/PreferenceStore.h"
#include "state/GameSettings.h"

namespace kv {
namespace {

// The cached best region lives in the game's preference store like any other value.
class StorePreferences final : public NetPreferences {
public:
    std::string GetString(const std::string& key, const std::string& fallback) override {
        return PreferenceStore::Shared().GetString(key, fallback);
    }
    void SetString(const std::string& key, const std::string& value) override {
        PreferenceStore::Shared().SetString(key, value);
        PreferenceStore::Shared().Flush();
    }
    void DeleteKey(const std::string& key) override {
        // A missing key returns early, which spares a flush with nothing to write.
        if (!PreferenceStore::Shared().HasKey(key)) return;
        PreferenceStore::Shared().DeleteKey(key);
        PreferenceStore::Shared().Flush();
    }
};

// Handed to the client as a plain pointer, so it has static lifetime and Shutdown leaves it in
// place.
StorePreferences& Preferences() {
    static StorePreferences preferences;
    return preferences;
}

std::unique_ptr<NetClient>& Holder() {
    static std::unique_ptr<NetClient> client;
    return client;
}

}  // namespace

NetClient& OnlineNet::Client() {
    std::unique_ptr<NetClient>& client = Holder();
    if (!client) {
        NetSettings settings;
        settings.regions = {{"local", GameSettings::RelayHost(), GameSettings::RelayPort()}};
        // A relay that stops answering mid-race ends the race within a few seconds.
        settings.timeoutMs = 5000;
        client = std::make_unique<NetClient>(std::move(settings), &Preferences());
    }
    return *client;
}

void OnlineNet::Shutdown() {
    std::unique_ptr<NetClient>& client = Holder();
    if (!client) return;
    // Detached first, so that closing does not call back into the listener.
    client->SetListener(nullptr);
    client->Disconnect();
    client.reset();
}

}  // namespace kv
