/*
 * Logs the device in and sets up the start screen by whether the account has a display name. Awake
 * hides the optional parts and calls Login; a named account gets the play and leaderboard buttons,
 * an unnamed one the name input. SubmiteNameButton sends the name, and OnDisplayNameUpdate then
 * stores the email and logs in again. Errors go to the log, and a service outage also shows the
 * notice and the retry button.
 */
#include "online/StartLogin.h"

#include "online/AccountText.h"
#include "online/BackendSession.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"

namespace kv {

namespace {

void ShowLoginPart(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void StartLogin::Awake() {
    ShowLoginPart(NameInput, false);
    ShowButtons(false);
    ShowLoginPart(exclamText2, false);
    ShowServiceDown(false);
    Login();
}

void StartLogin::Login() {
    ShowServiceDown(false);
    // The answer may come after this object is gone. The callbacks therefore hold a Ref and test
    // it, where a bare pointer would dangle.
    Ref<StartLogin> self = this;
    BackendSession::LoginWithDevice(
        true,
        [self](const LoginResult& result) {
            if (self) self->OnLoginSuccess(result);
        },
        [self](const BackendError& error) {
            if (self) self->OnError(error);
        });
}

void StartLogin::OnLoginSuccess(const LoginResult& result) {
    Debug::Log("Successful login/account create !");
    BackendSession::HandToHeroes();
    // The profile and the name can each be absent, and an empty name counts as none. The order
    // matters, since each test reads through the one before it.
    const bool named = result.profile && result.profile->displayName && !result.profile->displayName->empty();
    if (!named) {
        Debug::Log("Player data not complete, must play one time");
        ShowLoginPart(NameInput, true);
        return;
    }
    Ref<StartLogin> self = this;
    // The answer is only logged, so the buttons below appear without waiting for it.
    BackendSession::Client()->GetUserData(
        {}, [self](const GetUserDataResult&) { if (self) self->OnDataReceived(); },
        [self](const BackendError& error) { if (self) self->OnError(error); });
    name = *result.profile->displayName;
    if (nameInput) nameInput->SetTextWithoutNotify(name);
    ShowLoginPart(NameInput, false);
    ShowButtons(true);
}

void StartLogin::SubmiteNameButton() {
    // Kept in the member because it is sent later, in OnDisplayNameUpdate, once the service has
    // accepted the name. Without an input field it is empty.
    email = emailInput ? emailInput->text() : std::string();
    ShowLoginPart(exclamText2, false);
    Ref<StartLogin> self = this;
    UpdateDisplayNameRequest request{nameInput ? nameInput->text() : std::string()};
    BackendSession::WithSession(
        [request, self](BackendFailure fail) {
            BackendSession::Client()->UpdateDisplayName(
                request, [self](const UpdateDisplayNameResult&) { if (self) self->OnDisplayNameUpdate(); }, fail);
        },
        [self](const BackendError& error) {
            if (self) self->OnErrorNameUpdte(error);
        });
}

void StartLogin::OnErrorNameUpdte(const BackendError& error) {
    Debug::Log(error.Report());
    // An outage says nothing about the name, so it shows the notice; any other error shows
    // exclamText2 instead.
    if (BackendSession::IsServiceDown(error)) {
        ShowServiceDown(true);
        return;
    }
    ShowLoginPart(exclamText2, true);
}

void StartLogin::OnDisplayNameUpdate() {
    Ref<StartLogin> self = this;
    UpdateUserDataRequest data;
    data.data["email"] = email;
    BackendSession::Client()->UpdateUserData(
        data, [self](const UpdateUserDataResult&) { if (self) self->OnDataSend(); },
        [self](const BackendError& error) { if (self) self->OnError(error); });
    // Starts without waiting for the email to be stored, and its result passes through
    // OnLoginSuccess again.
    Login();
    Debug::Log("Update display name!");
    ShowLoginPart(NameInput, false);
    ShowButtons(true);
}

void StartLogin::OnDataReceived() { Debug::Log("Player data received"); }
void StartLogin::OnDataSend() { Debug::Log("Player data sent"); }

void StartLogin::OnError(const BackendError& error) {
    Debug::Log("Error while logging in/creating accunt !");
    Debug::Log(error.Report());
    // Login and both user data calls report here. An error that is not an outage is only logged
    // and leaves the screen as it is.
    if (BackendSession::IsServiceDown(error)) ShowServiceDown(true);
}

void StartLogin::ShowButtons(bool shown) {
    ShowLoginPart(play, shown);
    ShowLoginPart(leaderboard, shown);
}

void StartLogin::ShowServiceDown(bool down) {
    if (textStatus) {
        textStatus->gameObject()->SetActive(down);
        // The text is set at each showing, so it follows the language table at that moment; hiding
        // leaves it alone.
        if (down) AccountText::Set(textStatus.get(), AllLanguages::accountServiceDown);
    }
    ShowLoginPart(retry, down);
}

const MethodTable* StartLogin::Methods() const {
    static const MethodTable t = MethodTable::Of<StartLogin>()
                                     .Add("Login", &StartLogin::Login)
                                     .Add("SubmiteNameButton", &StartLogin::SubmiteNameButton)
                                     .Add("OnDisplayNameUpdate", &StartLogin::OnDisplayNameUpdate)
                                     .Add("OnDataReceived", &StartLogin::OnDataReceived)
                                     .Add("OnDataSend", &StartLogin::OnDataSend);
    return &t;
}

}  // namespace kv
