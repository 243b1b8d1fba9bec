#pragma once
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Device.h"
#include "platform/core/Ref.h"
#include "run/TournamentGate.h"

namespace kv {

class Text;
struct BackendError;

// The daily tournament: its yearly date window, the ranked games left today (the back-end's
// currency "GM"), one game taken per ranked run, the run's score registered with the ticket the
// charge answered, and the tournament scene.
class TournamentStart : public Component, public TournamentGate {
    KV_COMPONENT(TournamentStart)
public:
    static constexpr const char* kCurrency = "GM";
    static constexpr int kTournamentScene = 3;

    DateTime tournamentStartDate{2022, 10, 8, 0, 0, 0};
    DateTime tournamentEndDate{2022, 10, 9, 0, 0, 0};
    DateTime serverTime;
    bool _isInMenue = false;
    std::string tournmanetName = "TestLeaderBoard";
    int _remainingGames = 0;

    // Shown while a decision waits for the games left; the label says what went wrong or how many
    // games are left.
    Ref<GameObject> spinner;
    Ref<Text> textStatus;

    void Awake() override;
    void Start() override;

    void GetRemaningGamesToday();
    void GetServerTime();
    bool IsTournamentActive();
    bool IsReachedMaxGamesToday() override;
    void ReduceGamesPerDat() override;
    bool WaitForBalance(std::function<void()> decide) override;
    void PrepayRun() override;
    void RegisterNewScore(int score);
    void StartRankedGame();

    // (month, day) of `time` inside the window from `start` to `end`, both days included, any year;
    // a window whose end comes before its start runs over the new year.
    static bool IsInWindow(const DateTime& time, const DateTime& start, const DateTime& end);

    bool balanceRead() const { return balanceRead_; }
    bool hasTicket() const { return !ticket_.empty(); }

    const MethodTable* Methods() const override;

private:
    void OnBalance(long long balance, int request);
    void OnServiceFailure(const std::string& what, const BackendError& error);
    void ShowWait(bool waiting);
    void ShowGamesLeft();
    void SendScore(int score);

    bool balanceRead_ = false;
    bool balanceInFlight_ = false;
    int requestCount_ = 0, appliedRequest_ = 0;
    bool prepaid_ = false;
    bool chargeInFlight_ = false;
    std::string ticket_;
    int pendingScore_ = -1;
    std::function<void()> decide_;
};

}  // namespace kv
