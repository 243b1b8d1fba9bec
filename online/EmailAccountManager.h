#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class Button;
class InputField;
class Text;
class TournamentStart;
struct BackendError;

// The e-mail sign-in form: register, log in or ask for a password-reset mail; once signed in it
// checks whether the tournament is running and enters it.
class EmailAccountManager final : public Component {
    KV_COMPONENT(EmailAccountManager)
public:
    static constexpr int kMinPasswordCharacters = 6;

    Ref<InputField> emailInputField;
    Ref<InputField> passwordInputfield;
    Ref<Button> loginButton;
    Ref<Button> RegisterButton;
    Ref<Text> errorDisplay;
    Ref<Text> yourLoggedInDisplay;
    Ref<GameObject> backGround;
    Ref<TournamentStart> tournamentStart;
    std::string projectID = "KARVOLIN";

    void Update() override;

    void Register();
    void Login();
    void ResetPassword();
    void OnRegisterSucess();
    void OnLoginSucess();
    void DelayedCheck();
    void OnPasswordReset();
    void OnError(const BackendError& error);

    const MethodTable* Methods() const override;

private:
    void SignedIn();
    void ShowError(const std::string& text);
};

}  // namespace kv
