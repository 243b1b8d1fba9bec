/*
 * Runs the e-mail form: it reads the two fields, sends a request through the shared BackendSession
 * client and reports the outcome in errorDisplay. Register and Login both end in SignedIn, which
 * marks the session as an e-mail one and asks for the server time. A second later DelayedCheck
 * enters the tournament or says it is unavailable. Failures of the three requests meet in OnError.
 */
#include "online/EmailAccountManager.h"

#include "online/AccountText.h"
#include "online/BackendSession.h"
#include "online/TournamentStart.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"

namespace kv {

namespace {

std::string TextOf(const Ref<InputField>& field) { return field ? field->text() : std::string(); }

}  // namespace

// Polled each frame, so the buttons follow the fields without change events. An unset field reads
// as empty and keeps both disabled.
void EmailAccountManager::Update() {
    const bool filled = !TextOf(emailInputField).empty() && !TextOf(passwordInputfield).empty();
    if (loginButton) loginButton->interactable = filled;
    if (RegisterButton) RegisterButton->interactable = filled;
}

void EmailAccountManager::Register() {
    // The length is counted in characters, not bytes: five two-byte letters take 10 bytes and are
    // still too short.
    const std::string password = TextOf(passwordInputfield);
    // Checked here so a short password never leaves the device.
    if (Utf8::Count(password) < kMinPasswordCharacters) {
        AccountText::Set(errorDisplay.get(), AllLanguages::accountPasswordShort);
        return;
    }
    // Clears the message of an earlier attempt, so it cannot be mistaken for the answer to this
    // one.
    ShowError("");
    RegisterRequest request;
    request.email = TextOf(emailInputField);
    request.password = password;
    // The form has no username field, so the request must not demand one.
    request.requireBothUsernameAndEmail = false;
    // The reply may come after the form is gone, so each handler tests this reference before using
    // it.
    Ref<EmailAccountManager> self = this;
    BackendSession::Client()->Register(
        request, [self](const RegisterResult&) { if (self) self->OnRegisterSucess(); },
        [self](const BackendError& error) { if (self) self->OnError(error); });
}

void EmailAccountManager::Login() {
    ShowError("");
    LoginWithEmailRequest request;
    request.email = TextOf(emailInputField);
    request.password = TextOf(passwordInputfield);
    Ref<EmailAccountManager> self = this;
    BackendSession::Client()->LoginWithEmail(
        request, [self](const LoginResult&) { if (self) self->OnLoginSucess(); },
        [self](const BackendError& error) { if (self) self->OnError(error); });
}

void EmailAccountManager::ResetPassword() {
    ShowError("");
    SendRecoveryEmailRequest request{TextOf(emailInputField), projectID};
    Ref<EmailAccountManager> self = this;
    BackendSession::Client()->SendRecoveryEmail(
        request, [self](const EmptyResult&) { if (self) self->OnPasswordReset(); },
        [self](const BackendError& error) { if (self) self->OnError(error); });
}

void EmailAccountManager::OnRegisterSucess() { SignedIn(); }
void EmailAccountManager::OnLoginSucess() { SignedIn(); }

// The renewal flag is cleared first, since a silent device sign-in later would swap the e-mail
// account for the device's. GetServerTime is started before the delay, which gives its answer a
// second to arrive before DelayedCheck reads the tournament state.
void EmailAccountManager::SignedIn() {
    BackendSession::UseEmailAccount();
    BackendSession::HandToHeroes();
    if (tournamentStart) tournamentStart->GetServerTime();
    Invoke("DelayedCheck", 1.0f);
}

void EmailAccountManager::DelayedCheck() {
    const bool active = tournamentStart && tournamentStart->IsTournamentActive();
    if (yourLoggedInDisplay) {
        yourLoggedInDisplay->gameObject()->SetActive(true);
        AccountText::Set(yourLoggedInDisplay.get(),
                         active ? AllLanguages::accountGameStarted : AllLanguages::accountUnavailable);
    }
    // The background goes away in both cases, leaving the message visible when there is no
    // tournament to enter.
    if (backGround) backGround->SetActive(false);
    // active is true only when tournamentStart is set, so no second null test is needed.
    if (active) tournamentStart->StartRankedGame();
}

void EmailAccountManager::OnPasswordReset() { AccountText::Set(errorDisplay.get(), AllLanguages::accountResetSent); }

void EmailAccountManager::OnError(const BackendError& error) {
    Debug::Log(error.Report());
    // The service's own message is shown as it is; a service that never answered is told in the
    // player's language.
    if (BackendSession::IsServiceDown(error) || error.message.empty())
        AccountText::Set(errorDisplay.get(), AllLanguages::accountServiceDown);
    else
        ShowError(error.message);
}

// Goes through SetPlain, so markup characters in a service message appear as text.
void EmailAccountManager::ShowError(const std::string& text) { AccountText::SetPlain(errorDisplay.get(), text); }

// DelayedCheck is listed because SignedIn schedules it by name; renaming it means changing both
// places.
const MethodTable* EmailAccountManager::Methods() const {
    static const MethodTable t = MethodTable::Of<EmailAccountManager>()
                                     .Add("Register", &EmailAccountManager::Register)
                                     .Add("Login", &EmailAccountManager::Login)
                                     .Add("ResetPassword", &EmailAccountManager::ResetPassword)
                                     .Add("OnRegisterSucess", &EmailAccountManager::OnRegisterSucess)
                                     .Add("OnLoginSucess", &EmailAccountManager::OnLoginSucess)
                                     .Add("DelayedCheck", &EmailAccountManager::DelayedCheck)
                                     .Add("OnPasswordReset", &EmailAccountManager::OnPasswordReset);
    return &t;
}

}  // namespace kv
