// Settings of the back-end API.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "services/backend/Mailer.h"
#include "services/backend/PasswordHasher.h"
#include "services/backend/PlayerStore.h"
#include "services/backend/TournamentWindow.h"

namespace kv::services {

struct BackendSettings {
    std::string hashKey;  // 32 bytes keying the hash of custom identifiers
    int64_t sessionTtlMs = 24 * 3600 * 1000LL;
    int64_t resetTokenTtlMs = 3600 * 1000LL;
    uint64_t passwordOps = PasswordHasher::kMinOps;
    size_t passwordMemBytes = PasswordHasher::kMinMemBytes;
    std::map<std::string, Aggregation> statistics = {{"TestLeaderBoard", Aggregation::Best},
                                                     {"Tournament", Aggregation::Last}};
    Aggregation otherStatistics = Aggregation::Last;
    std::map<std::string, int64_t> dailyCurrency = {{"GM", 5}};
    // Failed logins of one account from one address per window; past it that address is refused
    // for that account, while the right password from elsewhere still gets in.
    int loginFailuresPerAccount = 5;
    int loginFailuresPerAddress = 20;
    int64_t loginWindowMs = 15 * 60 * 1000LL;
    // Past loginFailuresPerAccount failures from all addresses together, every login of the account
    // waits, doubling from loginSlowdownMs up to loginMaxSlowdownMs.
    int64_t loginSlowdownMs = 250;
    int64_t loginMaxSlowdownMs = 2000;
    std::function<void(int64_t ms)> pause;  // how a login waits; empty: the calling thread sleeps
    // Accounts one address may create per window.
    int newAccountsPerAddress = 30;
    int64_t newAccountWindowMs = 3600 * 1000LL;
    // Per account: statistics beyond the configured ones, and the bytes of all user data.
    size_t maxStatisticsPerAccount = 100;
    size_t maxUserDataBytes = 256 * 1024;
    std::string resetLinkBase = "karvolin://reset-password?token=";
    MailSettings mail;
    // Each game of this currency charged inside the window answers a one-time ticket, and updates
    // of the tournament statistic are taken only with an unused ticket of the same player.
    std::string tournamentCurrency = "GM";
    std::string tournamentStatistic = "TestLeaderBoard";
    TournamentWindow tournamentWindow;
    int64_t ticketTtlMs = 6 * 3600 * 1000LL;
};

}  // namespace kv::services
