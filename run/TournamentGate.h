#pragma once
#include <functional>

namespace kv {

class GameObject;

// The daily tournament's limit on ranked games, as the pages check it before a run.
class TournamentGate {
public:
    virtual ~TournamentGate() = default;
    // Answers from the games left as last read, and asks for a fresh count.
    virtual bool IsReachedMaxGamesToday() = 0;
    virtual void ReduceGamesPerDat() = 0;
    // While the games left have never been read, keeps `decide`, shows the wait and runs it once
    // they have been; answers true then. False when the check can be made now.
    virtual bool WaitForBalance(std::function<void()> /*decide*/) { return false; }
    // Takes the game of the run that the menu is about to start, so that run is not charged again.
    virtual void PrepayRun() { ReduceGamesPerDat(); }

    // The shop page's play button when its page is in the tournament: checks the games left and
    // takes one, then `sendToMenu` runs; refused, it logs "Reached Max Games Today" and the player
    // stays on the shop. Without a tournament object it sends the player on at once.
    static void PlayFromShop(GameObject* tournamentStart, std::function<void()> sendToMenu);

    // The check before any ranked run: true when a game was taken and the run may start. False
    // when none is left ("Reached Max Games Today" logged) or while the count is still unread, in
    // which case `retry` runs once it is in. With `prepay` the game is the run's the menu starts next.
    static bool TakeGame(TournamentGate& gate, bool prepay, std::function<void()> retry);
};

}  // namespace kv
