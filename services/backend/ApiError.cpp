/*
 * Maps error codes to the HTTP status they are sent with, using a table built on the first call.
 */
#include "services/backend/ApiError.h"

#include <map>

namespace kv::services {

int ApiError::HttpStatus() const {
    static const std::map<std::string, int> statuses = {
        {"InvalidRequest", 400},     {"NotAuthenticated", 401},   {"SessionExpired", 401},
        {"AccountNotFound", 404},    {"InvalidCredentials", 401}, {"EmailTaken", 409},
        {"InvalidEmail", 400},       {"InvalidPassword", 400},    {"NameNotAvailable", 409},
        {"InvalidDisplayName", 400}, {"TooManyAttempts", 429},    {"InsufficientFunds", 409},
        {"UnknownCurrency", 400},    {"Internal", 500},
        {"InvalidTicket", 403},      {"TournamentClosed", 403},
    };
    auto found = statuses.find(code_);
    // A code missing from the table is sent as 500, so a new client error needs its own entry to
    // avoid looking like a server failure.
    return found == statuses.end() ? 500 : found->second;
}

}  // namespace kv::services
