/*
 * Fills the tournament ranking from the back-end. Start and the retry button both lead to
 * GetLeaderboard, which asks through WithSession, so an ended device session is renewed on the
 * way. The answer goes to OnLeaderboardGet, which rebuilds the rows, or to OnError, which shows a
 * status text and the retry button. ShowStatus controls the one status label for both paths.
 */
#include "online/Leaderboard.h"

#include <string>
#include <vector>

#include "online/AccountText.h"
#include "online/BackendSession.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "state/AllLanguages.h"

namespace kv {

namespace {

struct Medal {
    const Color* colour;
    const char* prize;
};

// Indexed by the zero-based position, so the order must stay first, second, third.
const Medal kMedals[] = {{&Leaderboard::kGold, "3.50$"}, {&Leaderboard::kSilver, "2.100$"}, {&Leaderboard::kBronze, "1.200$"}};

}  // namespace

void Leaderboard::Start() { GetLeaderboard(); }

void Leaderboard::GetLeaderboard() {
    // Clears what a failed attempt left, so neither the old message nor the retry button shows
    // during the new request.
    ShowStatus(nullptr);
    if (retry) retry->SetActive(false);
    GetLeaderboardRequest request{"TestLeaderBoard", 0, kMaxRows};
    Ref<Leaderboard> self = this;
    // The attempt captures its own copy of the request, because WithSession may run it a second
    // time after this method has returned.
    BackendSession::WithSession(
        [request, self](BackendFailure fail) {
            BackendSession::Client()->GetLeaderboard(
                request, [self](const GetLeaderboardResult& result) { if (self) self->OnLeaderboardGet(result); }, fail);
        },
        [self](const BackendError& error) {
            if (self) self->OnError(error);
        });
}

void Leaderboard::OnLeaderboardGet(const GetLeaderboardResult& result) {
    if (!rowsParent || !rowTemplate) return;
    Transform* parent = rowsParent->transform();
    // Every child goes, so rowTemplate must not sit under rowsParent. Counting down keeps the
    // remaining indexes valid if a child leaves the list at once.
    for (int i = parent->childCount() - 1; i >= 0; --i) Destroy(parent->GetChild(i)->gameObject());
    for (const LeaderboardEntry& entry : result.leaderboard) {
        GameObject* row = Instantiate(rowTemplate.get(), parent);
        row->SetActive(true);
        std::vector<Text*> texts = row->GetComponentsInChildren<Text>();
        // The texts are filled by their order in the row; a row with fewer than four stays in the
        // list unfilled.
        if (texts.size() < 4) continue;
        // Positions start at 0, so the leader's 0 is shown as 1.
        texts[0]->text = std::to_string(entry.position + 1);
        // SetPlain keeps markup in a player's name from being interpreted.
        AccountText::SetPlain(texts[1], entry.displayName);
        texts[2]->text = std::to_string(entry.statValue);
        texts[3]->text = "0$";
        // Keeps the index within the three medals; the other rows keep the template's colour and
        // "0$".
        if (entry.position >= 0 && entry.position < 3) {
            const Medal& medal = kMedals[entry.position];
            texts[0]->color = *medal.colour;
            texts[3]->text = medal.prize;
        }
    }
    ShowStatus(result.leaderboard.empty() ? &AllLanguages::leaderboardEmpty : nullptr);
}

void Leaderboard::OnError(const BackendError& error) {
    Debug::Log("Error while received leaderboard value !");
    Debug::Log(error.Report());
    ShowStatus(&AllLanguages::accountServiceDown);
    if (retry) retry->SetActive(true);
}

void Leaderboard::BackToGame() { SceneManager::LoadScene("MainMenu"); }

// A null table hides the label; otherwise the label shows that table's text in the player's
// language.
void Leaderboard::ShowStatus(const std::vector<std::string>* table) {
    if (!textStatus) return;
    textStatus->gameObject()->SetActive(table != nullptr);
    if (table) AccountText::Set(textStatus.get(), *table);
}

const MethodTable* Leaderboard::Methods() const {
    static const MethodTable t = MethodTable::Of<Leaderboard>()
                                     .Add("GetLeaderboard", &Leaderboard::GetLeaderboard)
                                     .Add("BackToGame", &Leaderboard::BackToGame);
    return &t;
}

}  // namespace kv
