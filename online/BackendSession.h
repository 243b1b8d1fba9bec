#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/BackendClient.h"

namespace kv {

// The one signed-in client of the game back-end for the whole process: the menu signs in, the
// tournament scene and the hero's crash report use the same session. Its address is the services
// setting. A call whose session has ended is signed in again silently with the device once and
// repeated; an e-mail session cannot be renewed that way (no password is kept) and reports the failure.
class BackendSession {
public:
    static std::shared_ptr<BackendClient> Client();

    // The device's silent sign-in; later calls may repeat it when the session ends.
    static void LoginWithDevice(bool getPlayerProfile, BackendSuccess<LoginResult> onSuccess, BackendFailure onFailure);
    // After an e-mail sign-in the session belongs to that account: no silent device renewal.
    static void UseEmailAccount();

    // Runs `attempt` with a failure handler; a failure that ended the session signs in again once
    // and runs `attempt` a second time, whose failure goes to onFailure.
    static void WithSession(std::function<void(BackendFailure)> attempt, BackendFailure onFailure);

    // The crash score report of every hero goes through this session.
    static void HandToHeroes();

    static bool IsServiceDown(const BackendError& error);
    // Tests: forget the client and the sign-in.
    static void Reset();
};

}  // namespace kv
