/*
 * Declares the asynchronous client through which the game reaches its back end. Requests are plain
 * structs, and results come back through a success or a failure handler. Logging in or registering
 * comes first for calls on player data, since both store the token those calls send.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/backend/BackendTypes.h"

namespace kv {

// Client of the game back-end API. Every call is asynchronous: exactly one of its two handlers
// runs later on the main thread, from WebRequests::Poll. A login keeps the session token, which
// the authenticated calls send; the token is never logged or handed out.
class BackendClient {
public:
    // Loopback, so the service is expected on the same machine unless another address is given.
    static constexpr const char* kDefaultAddress = "http://127.0.0.1:8080";

    explicit BackendClient(std::string address = kDefaultAddress);

    const std::string& address() const;
    // Applies to calls started afterwards; the token is kept.
    void SetAddress(std::string address);
    // Tells whether a token is held, without asking the service. An expired one counts until a
    // call reports it.
    bool IsLoggedIn() const;
    // Forgets the token locally and sends nothing.
    void Logout();

    void LoginWithCustomId(const LoginWithCustomIdRequest& request, BackendSuccess<LoginResult> onSuccess,
                           BackendFailure onFailure);
    void LoginWithEmail(const LoginWithEmailRequest& request, BackendSuccess<LoginResult> onSuccess,
                        BackendFailure onFailure);
    // Also logs the new player in.
    void Register(const RegisterRequest& request, BackendSuccess<RegisterResult> onSuccess, BackendFailure onFailure);
    void SendRecoveryEmail(const SendRecoveryEmailRequest& request, BackendSuccess<EmptyResult> onSuccess,
                           BackendFailure onFailure);
    void ResetPassword(const ResetPasswordRequest& request, BackendSuccess<EmptyResult> onSuccess,
                       BackendFailure onFailure);
    void GetUserData(const GetUserDataRequest& request, BackendSuccess<GetUserDataResult> onSuccess,
                     BackendFailure onFailure);
    void UpdateUserData(const UpdateUserDataRequest& request, BackendSuccess<UpdateUserDataResult> onSuccess,
                        BackendFailure onFailure);
    void UpdateDisplayName(const UpdateDisplayNameRequest& request, BackendSuccess<UpdateDisplayNameResult> onSuccess,
                           BackendFailure onFailure);
    void UpdateStatistics(const UpdateStatisticsRequest& request, BackendSuccess<EmptyResult> onSuccess,
                          BackendFailure onFailure);
    void GetLeaderboard(const GetLeaderboardRequest& request, BackendSuccess<GetLeaderboardResult> onSuccess,
                        BackendFailure onFailure);
    void GetInventory(BackendSuccess<GetInventoryResult> onSuccess, BackendFailure onFailure);
    void SubtractCurrency(const SubtractCurrencyRequest& request, BackendSuccess<SubtractCurrencyResult> onSuccess,
                          BackendFailure onFailure);
    void GetServerTime(BackendSuccess<GetServerTimeResult> onSuccess, BackendFailure onFailure);

    // Public so that the helpers in the source file can name it; its content stays hidden there.
    struct Session;

private:
    // Shared with running calls, which may outlive the client.
    std::shared_ptr<Session> session_;
};

}  // namespace kv
