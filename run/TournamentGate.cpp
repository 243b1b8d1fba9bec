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
    if (gate->WaitForBalance([owner, sendToMenu] {
            if (owner) PlayFromShop(owner.get(), sendToMenu);
        }))
        return;
    if (gate->IsReachedMaxGamesToday()) {
        Debug::Log("Reached Max Games Today");
        return;
    }
    gate->PrepayRun();
    if (sendToMenu) sendToMenu();
}

}  // namespace kv
