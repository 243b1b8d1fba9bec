// Settings of the back-end API.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "services/backend/Mailer.h"
#include "services/backend/PasswordHasher.h"
#include "services/backend/PlayerStore.h"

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
};

}  // namespace kv::services
