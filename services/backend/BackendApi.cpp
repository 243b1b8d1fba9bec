/*
 * Answers the game client's back-end calls for login, registration, password recovery, user data,
 * statistics, leaderboards and daily currency. Handle looks the call up by name and runs its
 * handler, which validates the body, works through the account and player stores and returns JSON;
 * refusals travel as ApiError. Login and registration open a session whose token later calls
 * present to Authenticate. Failure counters shared by the login paths and password reset limit
 * repeated guesses. A ranked game ties two calls together: subtracting currency hands out a
 * ticket, and the tournament statistic is accepted only with one.
 */
#include "services/backend/BackendApi.h"

#include <chrono>
#include <set>
#include <thread>
#include <nlohmann/json.hpp>

#include "services/backend/AccountRules.h"
#include "services/backend/ApiError.h"
#include "services/common/ServiceLog.h"
#include "services/common/UtcTime.h"

namespace kv::services {

using nlohmann::json;
namespace Rules = AccountRules;

namespace {

// The refusal messages further down spell out 100, 10000 and 25 as text, so a change to these
// limits has to be made there as well.
constexpr size_t kMaxDataKeysPerCall = 100;
constexpr size_t kMaxDataValueBytes = 10'000;
constexpr size_t kMaxStatisticsPerCall = 25;
constexpr int64_t kMaxStatisticMagnitude = 2'000'000'000;
constexpr int kMaxLeaderboardResults = 100;

[[noreturn]] void Invalid(const std::string& message) { throw ApiError("InvalidRequest", message); }

// Leaves displayName out altogether, rather than sending null, while the player has not chosen
// one.
json Profile(const Account& account) {
    json profile = {{"playerId", account.playerId}};
    if (account.displayName) profile["displayName"] = *account.displayName;
    return profile;
}

}  // namespace

// The initialisers read settings_ because the parameter has been moved from.
// loginFailuresPerAccount serves twice: as the limit for one account from one address, and in
// SlowDownIfAttacked as the count at which logins start to slow down.
BackendApi::BackendApi(Database& db, const Clock& clock, BackendSettings settings)
    : clock_(clock), settings_(std::move(settings)), accounts_(db), players_(db), secrets_(settings_.hashKey),
      hasher_(settings_.passwordOps, settings_.passwordMemBytes), mailer_(settings_.mail),
      accountFailures_(clock, 1000, settings_.loginWindowMs),
      addressFailures_(clock, settings_.loginFailuresPerAddress, settings_.loginWindowMs),
      pairFailures_(clock, settings_.loginFailuresPerAccount, settings_.loginWindowMs),
      newAccounts_(clock, settings_.newAccountsPerAddress, settings_.newAccountWindowMs) {
    // Both schemas must exist before the cleanup below, which deletes from their tables.
    accounts_.CreateSchema();
    players_.CreateSchema();
    DropExpiredSessionsHourly();
    // A hash of a random token that nobody knows, made with the same cost settings as real
    // passwords, so that LoginEmail can spend equal work when there is no password to check.
    decoyHash_ = hasher_.Hash(Secrets::RandomToken());
    handlers_ = {
        {"login/custom-id", &BackendApi::LoginCustomId},
        {"login/email", &BackendApi::LoginEmail},
        {"register", &BackendApi::Register},
        {"account/recovery", &BackendApi::Recovery},
        {"account/reset-password", &BackendApi::ResetPassword},
        {"user-data/get", &BackendApi::UserDataGet},
        {"user-data/update", &BackendApi::UserDataUpdate},
        {"display-name/update", &BackendApi::DisplayNameUpdate},
        {"statistics/update", &BackendApi::StatisticsUpdate},
        {"leaderboard/get", &BackendApi::LeaderboardGet},
        {"inventory/get", &BackendApi::InventoryGet},
        {"currency/subtract", &BackendApi::CurrencySubtract},
        {"time/get", &BackendApi::TimeGet},
    };
}

bool BackendApi::HasCall(const std::string& name) const { return handlers_.contains(name); }

// Handlers rely on the body being an object, since they call find and contains on it without
// checking again. An unknown name is answered as InvalidRequest.
json BackendApi::Handle(const std::string& name, const ApiCall& call) {
    auto found = handlers_.find(name);
    if (found == handlers_.end()) Invalid("unknown call " + name);
    if (!call.body.is_object()) Invalid("the body must be a JSON object");
    return (this->*found->second)(call);
}

// Returns the player the token belongs to. Handlers act on this id and never on one from the body,
// so a caller reaches only their own data. The two codes let the client tell a lapsed session from
// a token that was never valid or is already deleted.
std::string BackendApi::Authenticate(const ApiCall& call) {
    if (call.bearerToken.empty()) throw ApiError("NotAuthenticated", "This call needs a session token");
    std::string hash = Secrets::TokenHash(call.bearerToken);
    auto session = accounts_.FindSession(hash);
    if (!session) throw ApiError("NotAuthenticated", "The session token is not valid");
    if (session->expiresMs <= clock_.NowMs()) {
        accounts_.DeleteSession(hash);
        throw ApiError("SessionExpired", "The session has expired: log in again");
    }
    return session->playerId;
}

// Runs when a session is opened, not on a timer. Of several threads that find the cleanup due,
// only the one whose exchange succeeds moves the due time an hour on (3600000 ms) and deletes; the
// others return at once.
void BackendApi::DropExpiredSessionsHourly() {
    int64_t now = clock_.NowMs(), due = nextCleanupMs_.load();
    if (now < due || !nextCleanupMs_.compare_exchange_strong(due, now + 3600'000)) return;
    accounts_.DeleteExpired(now);
}

// The raw token exists only in this answer; the database receives its hash, so a lost token cannot
// be read back and the player has to log in again.
json BackendApi::SessionFor(const Account& account, bool newlyCreated, bool withProfile) {
    DropExpiredSessionsHourly();
    std::string token = Secrets::RandomToken();
    accounts_.AddSession(Secrets::TokenHash(token), {account.playerId, clock_.NowMs() + settings_.sessionTtlMs});
    json answer = {{"playerId", account.playerId}, {"sessionToken", token}, {"newlyCreated", newlyCreated}};
    if (withProfile) answer["profile"] = Profile(account);
    return answer;
}

// Failures lock out only the address that made them, for that account: someone guessing from
// elsewhere cannot keep the owner out. Guessing from many addresses slows every login of the
// account down instead.
void BackendApi::CheckAttemptsAllowed(const std::string& accountKey, const std::string& address) {
    // The refusal comes before the slowdown, so a locked-out address gets its answer at once
    // instead of occupying a thread for the wait.
    if (!pairFailures_.Allows(accountKey + "|" + address) || !addressFailures_.Allows(address))
        throw ApiError("TooManyAttempts", "Too many failed attempts: try again later");
    SlowDownIfAttacked(accountKey);
}

// Doubles the wait with each failure from the limit on. With a limit of 5 and a step of 250 ms, 5
// failures wait 250 ms, 6 wait 500 and 8 wait 2000, up to loginMaxSlowdownMs.
void BackendApi::SlowDownIfAttacked(const std::string& accountKey) {
    int excess = accountFailures_.Count(accountKey) - settings_.loginFailuresPerAccount;
    if (excess < 0) return;
    // The shift stops at 20, a factor of 1048576, because an unbounded failure count would shift
    // past the width of the integer.
    int64_t wait = settings_.loginSlowdownMs << std::min(excess, 20);
    wait = std::min(wait, settings_.loginMaxSlowdownMs);
    if (wait <= 0) return;
    // A configured pause replaces the real sleep; otherwise the calling thread is blocked for the
    // whole wait.
    if (settings_.pause) settings_.pause(wait);
    else std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

// Each counter answers a different question: the account's total drives the slowdown, the pair
// locks one address out of one account, and the address total stops a single source from trying
// many accounts.
void BackendApi::RecordFailedAttempt(const std::string& accountKey, const std::string& address) {
    accountFailures_.Record(accountKey);
    pairFailures_.Record(accountKey + "|" + address);
    addressFailures_.Record(address);
}

// Callers ask this only once nothing else speaks against the account, so a login to an existing
// account or a taken e-mail does not reach the limit.
void BackendApi::CheckMayCreateAccount(const std::string& address) {
    if (!newAccounts_.TryAcquire(address))
        throw ApiError("TooManyAttempts", "Too many new accounts from this address: try again later");
}

// Logs a device in by its identifier, creating the account on request. Only the keyed hash is
// stored and searched, so it must come out the same each time; a different hashKey would leave
// existing accounts unfound.
json BackendApi::LoginCustomId(const ApiCall& call) {
    std::string customId = Rules::Text(call.body, "customId");
    Rules::CheckCustomId(customId);
    bool create = Rules::Flag(call.body, "createAccount", false);
    bool withProfile = Rules::Flag(call.body, "getPlayerProfile", false);
    std::string hash = secrets_.KeyedHash(customId);
    // The "custom:" prefix keeps these counts apart from the "email:" ones in the shared counters.
    CheckAttemptsAllowed("custom:" + hash, call.address);
    if (auto account = accounts_.FindByCustomIdHash(hash)) return SessionFor(*account, false, withProfile);
    if (!create) {
        // Only an unknown identifier without createAccount counts as a failed guess; with it, the
        // limit on new accounts applies instead.
        RecordFailedAttempt("custom:" + hash, call.address);
        throw ApiError("AccountNotFound", "No account has this identifier");
    }
    CheckMayCreateAccount(call.address);
    Account account{Secrets::RandomId(), std::nullopt, std::nullopt, std::nullopt};
    NewAccount row{account.playerId, hash, std::nullopt, std::nullopt, std::nullopt, clock_.NowMs()};
    try {
        accounts_.Insert(row);
    } catch (const DatabaseError&) {
        // Two first logins of one device at once: the other one created it.
        auto existing = accounts_.FindByCustomIdHash(hash);
        // With no such account after the failed insert, a race was not the cause and the database
        // error goes on to the caller.
        if (!existing) throw;
        return SessionFor(*existing, false, withProfile);
    }
    return SessionFor(account, true, withProfile);
}

json BackendApi::LoginEmail(const ApiCall& call) {
    std::string email = Rules::CheckEmail(Rules::Text(call.body, "email"));
    std::string password = Rules::Text(call.body, "password");
    bool withProfile = Rules::Flag(call.body, "getPlayerProfile", false);
    CheckAttemptsAllowed("email:" + email, call.address);
    auto account = accounts_.FindByEmail(email);
    // With no account, or one that has no password, the comma expression checks the decoy hash and
    // discards the result. The login always fails then, but takes about as long as a wrong
    // password, so the timing does not tell whether the address is registered.
    bool valid = account && account->passwordHash ? hasher_.Verify(*account->passwordHash, password)
                                                  : (hasher_.Verify(decoyHash_, password), false);
    if (!valid) {
        // Unknown addresses are counted like known ones, so lockout and slowdown do not tell them
        // apart either.
        RecordFailedAttempt("email:" + email, call.address);
        throw ApiError("InvalidCredentials", "The e-mail address or the password is wrong");
    }
    // Only the pair's count is cleared. Were the address count cleared too, logging in to one
    // account would wipe out the failures made on others from the same place.
    pairFailures_.Clear("email:" + email + "|" + call.address);
    return SessionFor(*account, false, withProfile);
}

// Cheap checks run first and password hashing, the costly step, runs only after the limit on new
// accounts has let the address through.
json BackendApi::Register(const ApiCall& call) {
    std::string email = Rules::CheckEmail(Rules::Text(call.body, "email"));
    std::string password = Rules::Text(call.body, "password");
    Rules::CheckPassword(password);
    std::optional<std::string> username;
    // A null username is treated as absent, so it still fails when requireBothUsernameAndEmail is
    // set.
    if (call.body.contains("username") && !call.body["username"].is_null()) {
        username = Rules::Text(call.body, "username");
        Rules::CheckDisplayName(*username);
    }
    if (Rules::Flag(call.body, "requireBothUsernameAndEmail", false) && !username)
        Invalid("username is required");
    if (accounts_.FindByEmail(email)) throw ApiError("EmailTaken", "An account with this e-mail address exists");
    if (username && accounts_.UsernameTaken(*username))
        throw ApiError("NameNotAvailable", "This user name is taken");
    CheckMayCreateAccount(call.address);
    Account account{Secrets::RandomId(), email, hasher_.Hash(password), std::nullopt};
    try {
        accounts_.Insert({account.playerId, std::nullopt, email, account.passwordHash, username, clock_.NowMs()});
    } catch (const DatabaseError&) {
        // The e-mail may have been registered after the check above; the UNIQUE column catches
        // that, and the client gets the same EmailTaken answer as usual. Other database errors
        // pass through.
        if (accounts_.FindByEmail(email)) throw ApiError("EmailTaken", "An account with this e-mail address exists");
        throw;
    }
    json session = SessionFor(account, true, false);
    return {{"playerId", session["playerId"]}, {"sessionToken", session["sessionToken"]}};
}

json BackendApi::Recovery(const ApiCall& call) {
    std::string email = Rules::CheckEmail(Rules::Text(call.body, "email"));
    std::string titleId = Rules::Text(call.body, "titleId");
    // The title goes into the mail's subject, so it is held to letters, digits and "-_.", which
    // leaves no room for a line break that could start a new header.
    Rules::CheckKey(titleId, "titleId");
    // The answer is the same whether or not the address has an account, so it reveals none.
    auto account = accounts_.FindByEmail(email);
    if (!account) return json::object();
    std::string token = Secrets::RandomToken();
    int64_t expires = clock_.NowMs() + settings_.resetTokenTtlMs;
    // The hash is stored before the mail goes out, so the link already works when it arrives.
    accounts_.AddResetToken(Secrets::TokenHash(token), {account->playerId, expires});
    try {
        mailer_.Send(email, titleId + ": reset your password",
                     "Someone asked to reset the password of your account.\r\n"
                     "To choose a new password, open this link before " + UtcTime::Iso8601(expires) + ":\r\n\r\n" +
                         settings_.resetLinkBase + token +
                         "\r\n\r\nThe link works once. If you did not ask for it, ignore this mail.");
    } catch (const std::exception& e) {
        // The cause goes only to the service log; the client is told no more than that sending
        // failed.
        ServiceLog::Line(std::string("recovery mail failed: ") + e.what());
        throw ApiError("Internal", "The recovery mail could not be sent");
    }
    return json::object();
}

json BackendApi::ResetPassword(const ApiCall& call) {
    std::string token = Rules::Text(call.body, "token");
    std::string password = Rules::Text(call.body, "password");
    // The new password and the address limit are checked before the token is taken. Taking it uses
    // it up, so a password that is too short would otherwise cost the player the link.
    Rules::CheckPassword(password);
    if (!addressFailures_.Allows(call.address))
        throw ApiError("TooManyAttempts", "Too many failed attempts: try again later");
    auto owner = accounts_.TakeResetToken(Secrets::TokenHash(token), clock_.NowMs());
    if (!owner) {
        addressFailures_.Record(call.address);
        throw ApiError("InvalidCredentials", "The reset link is not valid or has expired");
    }
    accounts_.SetPasswordHash(*owner, hasher_.Hash(password));
    // Whoever knew the old password is signed out.
    accounts_.DeleteSessionsOf(*owner);
    return json::object();
}

json BackendApi::UserDataGet(const ApiCall& call) {
    std::string player = Authenticate(call);
    // Unset means all keys, whereas an empty list in the request means none. Requested keys that
    // have no stored value are simply missing from the answer.
    std::optional<std::set<std::string>> wanted;
    if (call.body.contains("keys") && !call.body["keys"].is_null()) {
        const json& keys = call.body["keys"];
        if (!keys.is_array() || keys.size() > kMaxDataKeysPerCall) Invalid("keys must be a list of at most 100 keys");
        wanted.emplace();
        for (const json& key : keys) {
            if (!key.is_string()) Invalid("keys must be strings");
            Rules::CheckKey(key.get<std::string>(), "a key");
            wanted->insert(key.get<std::string>());
        }
    }
    json data = json::object();
    for (const UserDataEntry& entry : players_.UserData(player)) {
        if (wanted && !wanted->contains(entry.key)) continue;
        data[entry.key] = {{"value", entry.value}, {"lastUpdated", UtcTime::Iso8601(entry.updatedMs)}};
    }
    return {{"data", data}};
}

json BackendApi::UserDataUpdate(const ApiCall& call) {
    std::string player = Authenticate(call);
    auto found = call.body.find("data");
    if (found == call.body.end() || !found->is_object() || found->empty() || found->size() > kMaxDataKeysPerCall)
        Invalid("data must be an object of 1 to 100 keys");
    // A value of nullopt marks a key for removal. The whole request is checked into this map
    // before anything is written, so one bad entry leaves the stored data untouched.
    std::map<std::string, std::optional<std::string>> data;
    for (const auto& [key, value] : found->items()) {
        Rules::CheckKey(key, "a key");
        if (value.is_null()) {
            data[key] = std::nullopt;
            continue;
        }
        if (!value.is_string() || value.get<std::string>().size() > kMaxDataValueBytes)
            Invalid("the value of " + key + " must be a string of at most 10000 bytes, or null to remove it");
        data[key] = value.get<std::string>();
    }
    std::map<std::string, size_t> sizes;
    // Works out the size the data would have after the update, counting key and value bytes. If
    // "a" holds 10 bytes (11 with its key) and the update sets "a" to 4 bytes and adds "b" with 5,
    // the total is 5 + 6 = 11, not 22. Removed keys free their share.
    for (const UserDataEntry& entry : players_.UserData(player)) sizes[entry.key] = entry.key.size() + entry.value.size();
    for (const auto& [key, value] : data) {
        if (value) sizes[key] = key.size() + value->size();
        else sizes.erase(key);
    }
    size_t total = 0;
    for (const auto& [key, size] : sizes) total += size;
    if (total > settings_.maxUserDataBytes)
        Invalid("the user data of an account is limited to " + std::to_string(settings_.maxUserDataBytes) + " bytes");
    return {{"dataVersion", players_.UpdateUserData(player, data, clock_.NowMs())}};
}

json BackendApi::DisplayNameUpdate(const ApiCall& call) {
    std::string player = Authenticate(call);
    std::string name = Rules::Text(call.body, "displayName");
    Rules::CheckDisplayName(name);
    // Sending one's current name again, or only changing its case, succeeds, as the store ignores
    // the player's own row.
    if (!accounts_.SetDisplayName(player, name))
        throw ApiError("NameNotAvailable", "This display name is taken: choose another one");
    return {{"displayName", name}};
}

json BackendApi::StatisticsUpdate(const ApiCall& call) {
    std::string player = Authenticate(call);
    auto found = call.body.find("statistics");
    if (found == call.body.end() || !found->is_array() || found->empty() || found->size() > kMaxStatisticsPerCall)
        Invalid("statistics must be a list of 1 to 25 updates");
    // Read once, so the window check and the write judge all updates in the list by the same
    // moment.
    const int64_t now = clock_.NowMs();
    std::vector<StatisticWrite> writes;
    for (const json& update : *found) {
        if (!update.is_object()) Invalid("each statistic update must be an object");
        StatisticWrite write;
        write.name = Rules::Text(update, "statisticName");
        Rules::CheckKey(write.name, "statisticName");
        write.value = Rules::Integer(update, "value", -kMaxStatisticMagnitude, kMaxStatisticMagnitude);
        auto rule = settings_.statistics.find(write.name);
        // A statistic without a configured rule is still accepted and gets the common aggregation,
        // which is why the number of such names is limited below.
        write.aggregation = rule == settings_.statistics.end() ? settings_.otherStatistics : rule->second;
        if (write.name == settings_.tournamentStatistic) {
            // A tournament score is only the result of a game this service charged.
            if (!update.contains("ticket") || !update["ticket"].is_string() || update["ticket"].get<std::string>().empty())
                throw ApiError("InvalidTicket", write.name + " takes a score only with the ticket of a charged game");
            if (!settings_.tournamentWindow.Contains(now))
                throw ApiError("TournamentClosed", "The tournament is not running: scores are not taken now");
            // Only the hash is passed on, matching the form in which CurrencySubtract had the
            // ticket stored.
            write.ticketHash = Secrets::TokenHash(update["ticket"].get<std::string>());
        }
        writes.push_back(std::move(write));
    }
    // Beyond the configured statistics an account keeps a bounded number of its own.
    std::set<std::string> names;
    // Stored and incoming names go into one set, so updating an existing statistic uses no extra
    // place. With x and y stored, an update of y and z gives three names. Configured statistics
    // are left out of the count.
    for (const std::string& name : players_.StatisticNames(player))
        if (!settings_.statistics.contains(name)) names.insert(name);
    for (const StatisticWrite& write : writes)
        if (!settings_.statistics.contains(write.name)) names.insert(write.name);
    if (names.size() > settings_.maxStatisticsPerAccount)
        Invalid("an account may keep at most " + std::to_string(settings_.maxStatisticsPerAccount) + " statistics");
    // The ticket is judged here, together with the write, since only the player store can tell
    // whether it is known, unused and unexpired.
    if (!players_.UpdateStatistics(player, writes, now))
        throw ApiError("InvalidTicket", "The ticket is unknown, used or expired: play a ranked game first");
    return json::object();
}

json BackendApi::LeaderboardGet(const ApiCall& call) {
    // Called only for its check: any logged-in player may read the board, so the returned id is
    // dropped.
    Authenticate(call);
    std::string name = Rules::Text(call.body, "statisticName");
    Rules::CheckKey(name, "statisticName");
    int64_t start = Rules::Integer(call.body, "startPosition", 0, 1'000'000);
    int64_t count = Rules::Integer(call.body, "maxResultsCount", 1, kMaxLeaderboardResults);
    json rows = json::array();
    int64_t position = start;
    for (const LeaderboardEntry& entry : players_.Leaderboard(name, start, count)) {
        // Positions are numbered from the requested start and count from zero: a start of 20
        // labels the first row 20. Equal scores still get consecutive numbers.
        rows.push_back({{"position", position++},
                        {"playerId", entry.playerId},
                        {"displayName", entry.displayName},
                        {"statValue", entry.value}});
    }
    return {{"leaderboard", rows}};
}

json BackendApi::InventoryGet(const ApiCall& call) {
    std::string player = Authenticate(call);
    int64_t day = UtcTime::DayIndex(clock_.NowMs());
    json currency = json::object();
    // The configured amount and today's index go along with each request because the allowance is
    // tied to the day.
    for (const auto& [code, amount] : settings_.dailyCurrency) currency[code] = players_.Balance(player, code, amount, day);
    return {{"inventory", json::array()}, {"virtualCurrency", currency}};
}

json BackendApi::CurrencySubtract(const ApiCall& call) {
    std::string player = Authenticate(call);
    std::string code = Rules::Text(call.body, "virtualCurrency");
    auto currency = settings_.dailyCurrency.find(code);
    if (currency == settings_.dailyCurrency.end()) throw ApiError("UnknownCurrency", "There is no currency " + code);
    // The minimum of 1 matters: a negative amount would add currency instead of taking it.
    int64_t amount = Rules::Integer(call.body, "amount", 1, 1'000'000'000);
    const int64_t now = clock_.NowMs();
    // A game of the tournament bought inside its window carries the ticket its score is sent with.
    std::string ticket;
    std::optional<TicketGrant> grant;
    // Outside the window the currency is still charged, but no ticket is issued, so that game
    // cannot post a tournament score.
    if (code == settings_.tournamentCurrency && settings_.tournamentWindow.Contains(now)) {
        ticket = Secrets::RandomToken();
        grant = TicketGrant{Secrets::TokenHash(ticket), now + settings_.ticketTtlMs};
    }
    // Charge and ticket hash go to the store in one call, and the raw ticket is added to the
    // answer only after the charge succeeded. A refused purchase therefore hands out nothing.
    auto balance = players_.Subtract(player, code, amount, currency->second, UtcTime::DayIndex(now), grant, now);
    if (!balance) throw ApiError("InsufficientFunds", "Not enough " + code + " left");
    json answer = {{"virtualCurrency", code}, {"balance", *balance}};
    if (grant) answer["ticket"] = ticket;
    return answer;
}

// Needs no session, so a client can ask for the server's time before logging in.
json BackendApi::TimeGet(const ApiCall&) { return {{"time", UtcTime::Iso8601(clock_.NowMs())}}; }

}  // namespace kv::services
