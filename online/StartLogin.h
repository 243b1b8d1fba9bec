#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace kv {

class InputField;
class Text;
struct BackendError;
struct LoginResult;

// The menu's silent sign-in with the device: the name form on a first start, then the tournament
// and leaderboard buttons. When the service cannot be reached the screen says so and a retry
// button signs in again.
class StartLogin final : public Component {
    KV_COMPONENT(StartLogin)
public:
    static inline std::string name;

    std::string email;
    Ref<InputField> nameInput;
    Ref<InputField> emailInput;
    Ref<GameObject> exclamText2;
    Ref<GameObject> NameInput;
    Ref<GameObject> play;
    Ref<GameObject> leaderboard;
    // What went wrong, and the button that tries again.
    Ref<Text> textStatus;
    Ref<GameObject> retry;

    void Awake() override;

    void Login();
    void SubmiteNameButton();
    void OnLoginSuccess(const LoginResult& result);
    void OnError(const BackendError& error);
    void OnErrorNameUpdte(const BackendError& error);
    void OnDisplayNameUpdate();
    void OnDataReceived();
    void OnDataSend();

    const MethodTable* Methods() const override;

private:
    void ShowButtons(bool shown);
    void ShowServiceDown(bool down);
};

}  // namespace kv
