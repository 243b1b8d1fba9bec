/*
 * Posts the player's record to the score service, then fetches the ranking lists. PostScore starts
 * SendRecord, which raises statusPost on success; PostScoreWorld polls that flag and then starts
 * one FetchList for each board, which hands the parsed rows to onList. The win, lose and fail
 * counters live in Modules, where race results raise them, and are lowered here once a post is
 * accepted.
 */
#include "online/ScoreClient.h"

#include "online/GetCountryPlayer.h"
#include "online/OnlineSettings.h"
#include "online/RankingText.h"
#include "online/ScoreIdentity.h"
#include "online/ScoreRequest.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr float kPostCheckSeconds = 1.0f;
constexpr size_t kMaxLoggedAnswer = 200;

// "" as well as "Null": an identifier that could not be made must not merge players into one record.
bool HasDeviceIdentifier() {
    const std::string& id = Device::UniqueIdentifier();
    return !id.empty() && id != "Null";
}

std::string OrNull(const std::string& value) { return value.empty() ? "Null" : value; }

}  // namespace

void ScoreClient::PostScoreAndLists() {
    if (IsShown()) PostScore();
    PostScoreWorld();
}

void ScoreClient::PostScore() {
    statusPost = false;
    if (!HasDeviceIdentifier()) {
        statusPost = true;
        return;
    }
    // The counts are read in the same step as the form, so they match what it carries. If 3 wins
    // are posted and one more arrives meanwhile, 4 - 3 leaves 1 for the next post.
    StartCoroutine(SendRecord(RecordForm(), {Modules::winNow, Modules::loseNow, Modules::failNow}));
}

void ScoreClient::PostScoreWorld() {
    if (!statusPost) {
        // Polling through Invoke lets the CancelInvoke in OnDisable end it.
        Invoke("PostScoreWorld", kPostCheckSeconds);
        return;
    }
    if (!IsShown()) return;
    // Each list has its own routine, so the answers can arrive in any order; onList gets the board
    // to tell them apart.
    RequestList(ScoreBoard::country);
    RequestList(ScoreBoard::multiplayer);
    RequestList(ScoreBoard::world);
}

void ScoreClient::RequestList(ScoreBoard board) { StartCoroutine(FetchList(board)); }

WebForm ScoreClient::RecordForm() {
    WebForm form;
    form.AddField("table", std::string(kScoreTable));
    form.AddField("idUser", ScoreIdentity::HashedUserId(Device::UniqueIdentifier()));
    form.AddField("name", Modules::fbName);
    form.AddField("avatar", OrNull(Modules::fbLinkAvatar));
    form.AddField("score", static_cast<long long>(Mathf::Round(Modules::totalScore)));
    form.AddField("country", GetCountryPlayer::SavedCode());
    form.AddField("win", Modules::winNow);
    form.AddField("lose", Modules::loseNow);
    form.AddField("fail", Modules::failNow);
    return form;
}

WebForm ScoreClient::ListForm(ScoreBoard board) {
    WebForm form;
    form.AddField("table", std::string(kScoreTable));
    form.AddField("limit", kScoreListLimit);
    if (board == ScoreBoard::country) form.AddField("country", GetCountryPlayer::SavedCode());
    return form;
}

const std::string& ScoreClient::Address(ScoreBoard board) {
    switch (board) {
        case ScoreBoard::country: return Modules::linkGetCountry;
        case ScoreBoard::multiplayer: return Modules::linkGetDataMultiplayer;
        // World leaves the switch for the return below, which also covers a value outside the
        // enum.
        case ScoreBoard::world: break;
    }
    return Modules::linkGet;
}

Routine ScoreClient::SendRecord(WebForm form, PostedCounts counts) {
    std::string answer;
    Routine send = ScoreRequest::Send(Modules::linkPost, std::move(form), &answer);
    co_await send;
    // Only the exact text "Done" counts as accepted. A failed request leaves the answer empty and
    // is already logged by ScoreRequest, so just a refusal with text is logged here.
    statusPost = answer == "Done";
    if (!statusPost) {
        if (!answer.empty()) Debug::Log("Score post refused: " + answer.substr(0, kMaxLoggedAnswer));
        co_return;
    }
    // Only what was posted is cleared: a race result that came in meanwhile waits for the next post.
    Modules::winNow -= counts.win;
    Modules::loseNow -= counts.lose;
    Modules::failNow -= counts.fail;
}

Routine ScoreClient::FetchList(ScoreBoard board) {
    std::string answer;
    Routine send = ScoreRequest::Send(Address(board), ListForm(board), &answer);
    co_await send;
    // A failed request ends here too: its empty answer parses to no rows, and onList is still
    // called.
    if (onList) onList(board, RankingText::Parse(answer));
}

bool ScoreClient::IsShown() const { return gameObject()->activeInHierarchy(); }

const MethodTable* ScoreClient::Methods() const {
    static const MethodTable t = MethodTable::Of<ScoreClient>().Add("PostScoreWorld", &ScoreClient::PostScoreWorld);
    return &t;
}

}  // namespace kv
