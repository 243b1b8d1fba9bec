// Settings of the back-end API.
#pragma once

#include <cstdint>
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
    int loginFailuresPerAccount = 5;
    int loginFailuresPerAddress = 20;
    int64_t loginWindowMs = 15 * 60 * 1000LL;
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
