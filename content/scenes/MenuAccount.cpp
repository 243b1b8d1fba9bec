/*
 * Builds the account part of the menu: a status line with a retry button, a name form, and an
 * email account dialog with the button that opens it. Build creates the TournamentStart and
 * StartLogin objects first, then passes each to the form builder that needs it. The builders store
 * the widgets they make in fields of StartLogin and EmailAccountManager, and button presses come
 * back through callbacks that call methods on those components. The login object is switched on
 * last, when its fields are filled.
 */
#include "content/scenes/MenuAccount.h"

#include "content/scenes/AccountWidgets.h"
#include "content/ui/UiKit.h"
#include "online/AccountText.h"
#include "online/EmailAccountManager.h"
#include "online/StartLogin.h"
#include "online/TournamentStart.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"

namespace kv {

namespace {

// Anchor at the middle of the parent, so the positions passed with it are offsets from the centre.
const Vector2 kAccountCentre{0.5f, 0.5f};

// Returns the label it was given, so a label can be created, given its text and stored or styled
// in one expression.
Text* Localized(Text* label, const std::vector<std::string>& table) {
    AccountText::Set(label, table);
    return label;
}

void Caption(Button* button, const std::vector<std::string>& table) { AccountText::Set(AccountWidgets::Caption(button), table); }

void Hint(InputField* field, const std::vector<std::string>& table) { AccountText::Set(AccountWidgets::Hint(field), table); }

}  // namespace

// Both buttons are made by the caller and only handed on to StartLogin; everything else is created
// here, with the visible widgets under root.
void MenuAccount::Build(Transform* root, GameObject* tournamentButton, GameObject* leaderboardButton) {
    AccountText::EnsureTables();
    // Has to exist before BuildEmailForm runs, since the email manager keeps a pointer to it.
    GameObject* tournamentObject = GameObject::Create("TournamentStart");
    auto* tournament = tournamentObject->AddComponent<TournamentStart>();
    tournament->_isInMenue = true;

    // Built inactive so its sign-in starts once every reference below is set.
    GameObject* loginObject = GameObject::Create("StartLogin");
    loginObject->SetActive(false);
    auto* login = loginObject->AddComponent<StartLogin>();
    login->play = tournamentButton;
    login->leaderboard = leaderboardButton;
    login->textStatus = UiKit::Label("TextAccountStatus", root, kAccountCentre, {0.0f, -135.0f}, {440.0f, 56.0f}, 20);
    // The click callback runs long after this function returns, so it captures a Ref and tests it;
    // with an empty Ref a press does nothing.
    Ref<StartLogin> loginRef = login;
    Button* retry = AccountWidgets::TextButton("ButtonRetryLogin", root, {0.0f, -195.0f}, {200.0f, 56.0f},
                                               UiKit::Palette::accent, [loginRef] {
                                                   if (loginRef) loginRef->Login();
                                               });
    Caption(retry, AllLanguages::accountRetry);
    login->retry = retry->gameObject();
    BuildNameForm(root, login);
    BuildEmailForm(root, tournament);
    // Must stay after BuildNameForm, which fills the input fields, the warning and the form panel
    // that StartLogin holds.
    loginObject->SetActive(true);
}

void MenuAccount::BuildNameForm(Transform* root, StartLogin* login) {
    GameObject* form = UiKit::Panel("NameInput", root, kAccountCentre, {0.0f, -250.0f}, {440.0f, 280.0f}, UiKit::Palette::card);
    Transform* f = form->transform();
    Localized(UiKit::Label("TextNameTitle", f, kAccountCentre, {0.0f, 108.0f}, {400.0f, 40.0f}, 26), AllLanguages::accountNameTitle);
    login->nameInput = AccountWidgets::Field("InputName", f, {0.0f, 55.0f}, {380.0f, 50.0f}, false);
    Hint(login->nameInput.get(), AllLanguages::accountNameHint);
    login->emailInput = AccountWidgets::Field("InputEmail", f, {0.0f, -2.0f}, {380.0f, 50.0f}, false);
    Hint(login->emailInput.get(), AllLanguages::accountEmailHint);
    // The mark and its text share one parent node, so StartLogin gets the whole warning as a
    // single object.
    GameObject* warning = UiKit::Node("TextNameWarning", f, kAccountCentre, {0.0f, -50.0f}, {400.0f, 36.0f});
    Text* mark = UiKit::Label("Mark", warning->transform(), {0.0f, 0.5f}, {18.0f, 0.0f}, {30.0f, 34.0f}, 30);
    mark->text = "!";
    mark->color = UiKit::Palette::play;
    Text* why = Localized(UiKit::Label("TextWarning", warning->transform(), kAccountCentre, {16.0f, 0.0f}, {360.0f, 32.0f}, 18),
                          AllLanguages::accountNameTaken);
    why->color = UiKit::Palette::play;
    login->exclamText2 = warning;
    Ref<StartLogin> ref = login;
    Button* submit = AccountWidgets::TextButton("ButtonSubmitName", f, {0.0f, -103.0f}, {180.0f, 54.0f},
                                                UiKit::Palette::play, [ref] {
                                                    if (ref) ref->SubmiteNameButton();
                                                });
    Caption(submit, AllLanguages::accountSubmit);
    // NameInput is the whole panel, while nameInput, set above, is the text field inside it; the
    // names differ only in the case of the first letter.
    login->NameInput = form;
}

void MenuAccount::BuildEmailForm(Transform* root, TournamentStart* tournament) {
    GameObject* dialog = UiKit::Dialog("EmailAccountPanel", root, "");
    // This lookup and the one for the title go by child names inside the dialog, so renaming those
    // children means changing the strings here too.
    Transform* card = dialog->transform()->Find("Card");
    Localized(card->Find("Title")->gameObject()->GetComponent<Text>(), AllLanguages::accountEmailTitle);
    auto* manager = dialog->AddComponent<EmailAccountManager>();
    manager->tournamentStart = tournament;

    // The input widgets sit under their own node, which the manager holds as backGround, so they
    // can be switched as a group apart from the card.
    GameObject* form = UiKit::Root("EmailForm", card);
    Transform* f = form->transform();
    manager->backGround = form;
    manager->emailInputField = AccountWidgets::Field("InputAccountEmail", f, {0.0f, 78.0f}, {340.0f, 50.0f}, false);
    Hint(manager->emailInputField.get(), AllLanguages::accountEmailHint);
    // The last argument is true for the password alone; the name and email fields pass false.
    manager->passwordInputfield = AccountWidgets::Field("InputAccountPassword", f, {0.0f, 20.0f}, {340.0f, 50.0f}, true);
    Hint(manager->passwordInputfield.get(), AllLanguages::accountPasswordHint);
    manager->errorDisplay = UiKit::Label("TextAccountError", f, kAccountCentre, {0.0f, -30.0f}, {360.0f, 40.0f}, 18);
    manager->errorDisplay->color = UiKit::Palette::play;
    Ref<EmailAccountManager> ref = manager;
    // Login and register share a row: centred at -88 and 88 and 164 wide, they span -170 to -6 and
    // 6 to 170, matching the 340 width of the fields above.
    manager->loginButton = AccountWidgets::TextButton("ButtonAccountLogin", f, {-88.0f, -82.0f}, {164.0f, 52.0f},
                                                      UiKit::Palette::play, [ref] { if (ref) ref->Login(); });
    Caption(manager->loginButton.get(), AllLanguages::accountLogin);
    manager->RegisterButton = AccountWidgets::TextButton("ButtonAccountRegister", f, {88.0f, -82.0f}, {164.0f, 52.0f},
                                                         UiKit::Palette::menu, [ref] { if (ref) ref->Register(); });
    Caption(manager->RegisterButton.get(), AllLanguages::accountRegister);
    // The zero alpha leaves the button without a visible background, so it reads as a plain text
    // link.
    Button* reset = AccountWidgets::TextButton("ButtonAccountReset", f, {0.0f, -136.0f}, {260.0f, 40.0f},
                                               Rgba(0, 0, 0, 0), [ref] { if (ref) ref->ResetPassword(); });
    Caption(reset, AllLanguages::accountReset);
    AccountWidgets::Caption(reset)->fontSize = 18;

    // A child of the card and not of the form, so it can show while the form is hidden. It starts
    // hidden.
    manager->yourLoggedInDisplay = UiKit::Label("TextLoggedIn", card, kAccountCentre, {0.0f, 0.0f}, {360.0f, 60.0f}, 28);
    manager->yourLoggedInDisplay->gameObject()->SetActive(false);

    Ref<GameObject> dialogRef = dialog;
    // The position given here is provisional; the Place call at the end re-anchors the button to
    // the corner.
    Button* open = AccountWidgets::TextButton("ButtonEmailAccount", root, {0.0f, 0.0f}, {130.0f, 46.0f},
                                              UiKit::Palette::shadow, [dialogRef] {
                                                  if (dialogRef) dialogRef->SetActive(true);
                                              });
    Caption(open, AllLanguages::accountEmailButton);
    AccountWidgets::Caption(open)->fontSize = 20;
    // Top right corner, clear of the title.
    open->gameObject()->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-78.0f, -40.0f}, {130.0f, 46.0f});
}

}  // namespace kv
