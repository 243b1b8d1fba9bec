/*
 * Gates ranked runs by a balance of games kept on the back-end. Balance reads and charges take
 * their numbers from one counter, so an answer that arrives late cannot replace a newer balance. A
 * decision made before a balance is known is parked and runs when a read is applied; a failure
 * drops it. A charge answers with a ticket, and that ticket is spent on registering one score.
 * Callbacks that touch the component hold a Ref and test it first, as it may be gone by then.
 */
#include "online/TournamentStart.h"

#include <chrono>

#include "online/AccountText.h"
#include "online/BackendSession.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Text.h"
#include "run/NamedCall.h"
#include "state/AllLanguages.h"

namespace kv {

namespace {

// Packs month and day into one number that sorts in calendar order: 8 October gives 10 * 100 + 8 =
// 1008. The year is left out, so a window recurs.
int Ordinal(const DateTime& time) { return time.month * 100 + time.day; }

DateTime FromUtc(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    return DateTime::FromSeconds(duration_cast<seconds>(time.time_since_epoch()).count());
}

}  // namespace

bool TournamentStart::IsInWindow(const DateTime& time, const DateTime& start, const DateTime& end) {
    const int now = Ordinal(time), first = Ordinal(start), last = Ordinal(end);
    if (first <= last) return first <= now && now <= last;
    // For a window from 1230 to 102, 1231 passes the first test and 101 the second, while 615
    // fails both.
    return now >= first || now <= last;
}

// The device's clock serves until GetServerTime answers, so the window check has a date from the
// start.
void TournamentStart::Awake() { serverTime = Device::Now(); }

void TournamentStart::Start() {
    if (!_isInMenue && !balanceInFlight_) GetRemaningGamesToday();
}

void TournamentStart::GetRemaningGamesToday() {
    const int request = ++requestCount_;
    balanceInFlight_ = true;
    Ref<TournamentStart> self = this;
    BackendSession::WithSession(
        [request, self](BackendFailure fail) {
            BackendSession::Client()->GetInventory(
                [self, request](const GetInventoryResult& result) {
                    if (!self) return;
                    // A player without an entry for the currency has zero games; that is not an
                    // error.
                    auto found = result.virtualCurrency.find(kCurrency);
                    self->OnBalance(found == result.virtualCurrency.end() ? 0 : found->second, request);
                },
                fail);
        },
        [self](const BackendError& error) {
            if (!self) return;
            self->balanceInFlight_ = false;
            self->OnServiceFailure("inventory", error);
        });
}

void TournamentStart::OnBalance(long long balance, int request) {
    if (request == requestCount_) balanceInFlight_ = false;
    // An answer overtaken by a later one (a charge's balance) is older news.
    if (request < appliedRequest_) return;
    // If charge 5 has been applied, read 4 stops above and leaves the count alone.
    appliedRequest_ = request;
    _remainingGames = static_cast<int>(balance);
    // Set before the decision runs and not reset afterwards: a decision that calls WaitForBalance
    // again gets false and goes on.
    balanceRead_ = true;
    Debug::Log("Remaning Games Today is " + std::to_string(_remainingGames));
    ShowGamesLeft();
    if (decide_) {
        // Moved out and cleared before the call, because the decision may start another read
        // through IsReachedMaxGamesToday, and that answer must not run it twice.
        auto decide = std::move(decide_);
        decide_ = nullptr;
        ShowWait(false);
        decide();
    }
}

void TournamentStart::OnServiceFailure(const std::string& what, const BackendError& error) {
    Debug::Log(error.message.empty() ? what + ": " + error.Report() : error.message);
    // A waiting tap is dropped, not retried: the player taps again.
    decide_ = nullptr;
    ShowWait(false);
    // Only an outage reaches the label; other errors are just logged.
    if (BackendSession::IsServiceDown(error)) AccountText::Set(textStatus.get(), AllLanguages::accountServiceDown);
}

void TournamentStart::GetServerTime() {
    Ref<TournamentStart> self = this;
    BackendSession::Client()->GetServerTime(
        [self](const GetServerTimeResult& result) {
            if (self) self->serverTime = FromUtc(result.time);
        },
        [](const BackendError& error) {
            Debug::Log("There was a problem getting the time. Error: " + error.Report());
        });
}

bool TournamentStart::IsTournamentActive() {
    // An answer that comes later refreshes the date for the next call; this one judges by the date
    // already held.
    GetServerTime();
    return IsInWindow(serverTime, tournamentStartDate, tournamentEndDate);
}

bool TournamentStart::IsReachedMaxGamesToday() {
    if (prepaid_) return false;
    // Taken before the new read, so the reply rests on the count held now. That count starts at 0,
    // so until a balance is known the reply is true unless the run is prepaid.
    const bool reached = _remainingGames <= 0;
    GetRemaningGamesToday();
    return reached;
}

// True means the decision was kept for later, false that the caller must decide now, as `decide`
// is then not run. A second wait replaces the first decision.
bool TournamentStart::WaitForBalance(std::function<void()> decide) {
    if (balanceRead_ || prepaid_) return false;
    decide_ = std::move(decide);
    ShowWait(true);
    if (!balanceInFlight_) GetRemaningGamesToday();
    return true;
}

void TournamentStart::ReduceGamesPerDat() {
    // The shop paid for this run already.
    if (prepaid_) {
        // The payment covers one call; the next run is charged again.
        prepaid_ = false;
        return;
    }
    const int request = ++requestCount_;
    // Lowered ahead of the answer so the label changes at once; the balance in the answer then
    // replaces it.
    if (_remainingGames > 0) --_remainingGames;
    ShowGamesLeft();
    // Dropped before charging: if the charge fails, the score cannot go out on an earlier run's
    // ticket.
    ticket_.clear();
    chargeInFlight_ = true;
    Ref<TournamentStart> self = this;
    BackendSession::WithSession(
        [self, request](BackendFailure fail) {
            SubtractCurrencyRequest charge{kCurrency, 1};
            BackendSession::Client()->SubtractCurrency(
                charge,
                [self, request](const SubtractCurrencyResult& result) {
                    if (!self) return;
                    self->chargeInFlight_ = false;
                    // Kept even when the balance beside it is outdated.
                    self->ticket_ = result.ticket;
                    if (request >= self->appliedRequest_) {
                        self->appliedRequest_ = request;
                        self->_remainingGames = static_cast<int>(result.balance);
                        self->ShowGamesLeft();
                    }
                    // -1 means no score is waiting, so a score of 0 is still sent. The ticket must
                    // be stored by now, as SendScore needs it.
                    if (self->pendingScore_ >= 0) self->SendScore(std::exchange(self->pendingScore_, -1));
                },
                fail);
        },
        [self](const BackendError& error) {
            if (!self) return;
            self->chargeInFlight_ = false;
            self->pendingScore_ = -1;
            self->OnServiceFailure("charge", error);
        });
}

void TournamentStart::PrepayRun() {
    // Cleared first, or ReduceGamesPerDat would take the flag as payment and charge nothing. Set
    // afterwards, it lets the run's own call pass: 3 games become 2 here and stay 2 when the run
    // starts.
    prepaid_ = false;
    ReduceGamesPerDat();
    prepaid_ = true;
}

void TournamentStart::RegisterNewScore(int score) {
    // A short run can end before the charge has answered: the score follows its ticket.
    if (chargeInFlight_) {
        pendingScore_ = score;
        return;
    }
    SendScore(score);
}

void TournamentStart::SendScore(int score) {
    if (ticket_.empty()) {
        Debug::Log("No ranked game to register the score " + std::to_string(score) + " for");
        return;
    }
    UpdateStatisticsRequest request;
    // The exchange empties the ticket as it is used, so a second score for the same run ends in
    // the branch above.
    request.statistics.push_back({tournmanetName, score, std::exchange(ticket_, std::string())});
    BackendSession::WithSession(
        [request](BackendFailure fail) {
            BackendSession::Client()->UpdateStatistics(request, [](const EmptyResult&) {}, fail);
        },
        [](const BackendError& error) { Debug::Log(error.message.empty() ? error.Report() : error.message); });
}

// The tournament scene needs the game's resources; before a first load they come through the
// tournament's loading screen, which then opens the same scene.
void TournamentStart::StartRankedGame() {
    if (GameObject::Find("ListResources")) SceneManager::LoadScene(kTournamentScene);
    else SceneManager::LoadScene("LoadData_Tournament");
}

void TournamentStart::ShowWait(bool waiting) {
    // Leaving when nothing changes keeps CallStart from being repeated on a spinner already shown.
    if (!spinner || spinner->activeSelf() == waiting) return;
    spinner->SetActive(waiting);
    if (waiting) NamedCall::On(spinner.get(), "CallStart");
}

void TournamentStart::ShowGamesLeft() {
    if (!textStatus) return;
    if (_remainingGames <= 0) AccountText::Set(textStatus.get(), AllLanguages::tournamentNoGames);
    else AccountText::SetPlain(textStatus.get(), AccountText::Get(AllLanguages::tournamentGamesLeft) + std::to_string(_remainingGames));
}

const MethodTable* TournamentStart::Methods() const {
    static const MethodTable t = MethodTable::Of<TournamentStart>()
                                     .Add("GetRemaningGamesToday", &TournamentStart::GetRemaningGamesToday)
                                     .Add("GetServerTime", &TournamentStart::GetServerTime)
                                     .Add("ReduceGamesPerDat", &TournamentStart::ReduceGamesPerDat)
                                     .Add("RegisterNewScore", &TournamentStart::RegisterNewScore)
                                     .Add("StartRankedGame", &TournamentStart::StartRankedGame);
    return &t;
}

}  // namespace kv
