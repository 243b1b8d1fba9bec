/*
 * Keeps one back-end client for the process and renews its session when a call finds it ended.
 * Callers wrap a request in WithSession, which repeats it after a fresh device sign-in. That
 * renewal depends on a shared flag: a successful LoginWithDevice sets it and UseEmailAccount
 * clears it.
 */
#include "online/BackendSession.h"

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "run/HeroController.h"
#include "state/GameSettings.h"
#include "state/Modules.h"

namespace kv {

namespace {

struct SessionState {
    std::shared_ptr<BackendClient> client;
    bool renewWithDevice = false;
};

SessionState& State() {
    static SessionState state;
    return state;
}

bool EndedSession(const BackendError& error) {
    return error.code == "SessionExpired" || error.code == "NotAuthenticated";
}

}  // namespace

std::shared_ptr<BackendClient> BackendSession::Client() {
    SessionState& state = State();
    const std::string& address = GameSettings::ServicesAddress();
    // A changed address is set on the existing client, so heroes already holding the pointer
    // follow it.
    if (!state.client) state.client = std::make_shared<BackendClient>(address);
    else if (state.client->address() != address) state.client->SetAddress(address);
    return state.client;
}

void BackendSession::LoginWithDevice(bool getPlayerProfile, BackendSuccess<LoginResult> onSuccess,
                                     BackendFailure onFailure) {
    LoginWithCustomIdRequest request;
    request.customId = Device::UniqueIdentifier();
    request.createAccount = true;
    request.getPlayerProfile = getPlayerProfile;
    Client()->LoginWithCustomId(
        request,
        [onSuccess](const LoginResult& result) {
            // Set only on success and before the caller's handler, so requests started there can
            // already be renewed.
            State().renewWithDevice = true;
            if (onSuccess) onSuccess(result);
        },
        std::move(onFailure));
}

void BackendSession::UseEmailAccount() { State().renewWithDevice = false; }

void BackendSession::WithSession(std::function<void(BackendFailure)> attempt, BackendFailure onFailure) {
    attempt([attempt, onFailure](const BackendError& error) {
        if (!EndedSession(error) || !State().renewWithDevice) {
            if (onFailure) onFailure(error);
            return;
        }
        // The second attempt gets onFailure itself instead of this handler, so another ended
        // session is reported and cannot loop.
        LoginWithDevice(false, [attempt, onFailure](const LoginResult&) { attempt(onFailure); }, onFailure);
    });
}

void BackendSession::HandToHeroes() {
    // Only heroes in the list at this moment receive the client; ones added later need another
    // call.
    const std::shared_ptr<BackendClient> client = Client();
    for (const Ref<GameObject>& hero : Modules::listHeroUse)
        if (auto* controller = hero ? hero->GetComponent<HeroController>() : nullptr) controller->backendClient = client;
}

bool BackendSession::IsServiceDown(const BackendError& error) {
    return error.code == "ServiceUnreachable" || error.code == "InvalidResponse" || error.code == "Internal";
}

void BackendSession::Reset() { State() = SessionState{}; }

}  // namespace kv
