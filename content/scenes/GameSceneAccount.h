#pragma once

namespace kv {

class PageMainGame;
class Transform;

// What the game scenes take from the account: the signed-in session for the hero's crash report
// and, in the tournament scene, the tournament object that the main page and the score page consult,
// with its games-left label and the wait shown while the count is read.
class GameSceneAccount {
public:
    static void Attach(PageMainGame* page, Transform* canvas, bool tournament);
};

}  // namespace kv
