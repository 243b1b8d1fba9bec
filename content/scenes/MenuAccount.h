#pragma once

namespace kv {

class GameObject;
class Transform;

// The account part of the menu: the silent sign-in with its name form, the e-mail form that leads
// into the tournament, and the notice with a retry button when the service cannot be reached. The
// tournament and leaderboard buttons are shown once signed in.
class MenuAccount {
public:
    static void Build(Transform* root, GameObject* tournamentButton, GameObject* leaderboardButton);

private:
    static void BuildNameForm(Transform* root, class StartLogin* login);
    static void BuildEmailForm(Transform* root, class TournamentStart* tournament);
};

}  // namespace kv
