/*
 * Takes one ranked game from the day's allowance before a run starts. The shop path finds the
 * gate, lets TakeGame wait, refuse or charge, and moves on to the menu only after a charge.
 */
#include "run/TournamentGate.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace kv {

void TournamentGate::PlayFromShop(GameObject* tournamentStart, std::function<void()> sendToMenu) {
    auto* gate = tournamentStart ? tournamentStart->GetComponent<TournamentGate>() : nullptr;
    if (!gate) {
        if (sendToMenu) sendToMenu();
        return;
    }
    Ref<GameObject> owner = tournamentStart;
    // The callback holds its own copies, so a late count can restart the whole check; if the
    // object is gone by then, nothing happens.
    if (!TakeGame(*gate, true, [owner, sendToMenu] {
            if (owner) PlayFromShop(owner.get(), sendToMenu);
        }))
        return;
    if (sendToMenu) sendToMenu();
}

bool TournamentGate::TakeGame(TournamentGate& gate, bool prepay, std::function<void()> retry) {
    if (gate.WaitForBalance(std::move(retry))) return false;
    if (gate.IsReachedMaxGamesToday()) {
        Debug::Log("Reached Max Games Today");
        return false;
    }
    if (prepay)
        gate.PrepayRun();
    else
        gate.ReduceGamesPerDat();
    return true;
}

}  // namespace kv
