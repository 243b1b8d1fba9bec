/*
 * Turns each API call into a JSON POST and its answer into a typed result or a BackendError. The
 * public methods only build a body and name a path and a reader; Send does the rest for all of
 * them, from headers to choosing the handler. Readers throw on a malformed answer, and Send turns
 * that into "InvalidResponse". Address and token sit in one shared Session: the login and register
 * readers store the token, later authenticated calls send it, and Logout or a session error from
 * the service clears it.
 */
#include "platform/backend/BackendClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "platform/web/WebRequests.h"

namespace kv {

// State shared by the client and its running calls. An empty token means not logged in.
struct BackendClient::Session {
    std::string address;
    std::string token;
};

namespace {
using Json = nlohmann::json;
using SessionPtr = std::shared_ptr<BackendClient::Session>;
// A longer token is refused, which fails the login or registration that brought it.
constexpr size_t kMaxTokenLength = 512;

// Send appends "/api/", so "host//" must become "host" to avoid doubled slashes. An address of
// slashes alone ends up empty.
std::string WithoutTrailingSlashes(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// Status 0 stands for no HTTP answer, and Report then leaves it out.
BackendError MakeError(std::string code, std::string message, long status = 0, std::string transport = {}) {
    return BackendError{std::move(code), std::move(message), status, std::move(transport)};
}

// The service's error object, or a stand-in when the answer is not the API's.
BackendError ServiceError(const WebRequest& request) {
    // With exceptions turned off, text that is not JSON gives a discarded value, which fails
    // is_object() below.
    const Json answer = Json::parse(request.text(), nullptr, false);
    if (answer.is_object() && answer.contains("error") && answer["error"].is_object()) {
        const Json& error = answer["error"];
        // A missing field reads as null here, so both fields must be present and be strings before
        // they are converted.
        if (error.value("code", Json()).is_string() && error.value("message", Json()).is_string())
            return MakeError(error["code"], error["message"], request.status());
    }
    // An HTML page sent with status 502, for example, becomes "InvalidResponse" with the message
    // "HTTP 502".
    return MakeError("InvalidResponse", "HTTP " + std::to_string(request.status()), request.status());
}

// The codes after which the stored token is of no more use. Other errors, such as a name already
// taken, leave the login in place.
bool EndsSession(const BackendError& error) {
    return error.code == "SessionExpired" || error.code == "NotAuthenticated";
}

// Tokens go into a header line, so only visible ASCII without spaces is taken.
bool IsUsableToken(const std::string& token) {
    // Bytes from 0x80 up fail whether char is signed or not: as negative values they are below the
    // space, as positive ones above 0x7F. A line break fails too, so a token cannot start a second
    // header line.
    return !token.empty() && token.size() <= kMaxTokenLength &&
           std::all_of(token.begin(), token.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

std::vector<std::string> RequestHeaders(const BackendClient::Session& session, bool authenticated) {
    std::vector<std::string> headers = {"Accept: application/json"};
    // An authenticated call made before login still goes out, just without this header; the
    // service's answer then decides which error the caller gets.
    if (authenticated && !session.token.empty()) headers.push_back("Authorization: Bearer " + session.token);
    return headers;
}

// Turns a JSON object into a result. It may assume an object, as Send checks that first, and
// reports a malformed answer by throwing.
template <class Result>
using Reader = std::function<Result(const Json&)>;

// Posts one call. `read` turns a success answer into the result (throwing on a malformed one);
// then exactly one handler runs.
template <class Result>
void Send(const SessionPtr& session, const std::string& call, const Json& body, bool authenticated,
          Reader<Result> read, BackendSuccess<Result> onSuccess, BackendFailure onFailure) {
    // Everything taken from the session is read now, so a later SetAddress or Logout does not
    // change a call already started.
    WebRequests::Call web;
    web.method = WebRequests::Method::Post;
    web.url = session->address + "/api/" + call;
    web.body = body.dump();
    web.contentType = "application/json";
    web.headers = RequestHeaders(*session, authenticated);
    // Remembered so that the completion can tell whether the session is still the one this call
    // was sent with.
    const std::string tokenSent = authenticated ? session->token : std::string();
    // Callers may pass an empty handler; calling an empty std::function would throw.
    auto fail = [onFailure](const BackendError& error) {
        if (onFailure) onFailure(error);
    };
    // Captures by value, because the completion runs after Send has returned. The copied session
    // pointer keeps the Session alive even when the client is destroyed first.
    WebRequests::Start(std::move(web))->OnComplete([=](WebRequest& request) {
        // Without a status there is no answer to parse, so this check comes first and passes on
        // the transport's own reason.
        if (request.status() == 0) {
            fail(MakeError("ServiceUnreachable", "The game service could not be reached", 0, request.error()));
            return;
        }
        if (request.status() >= 400) {
            BackendError error = ServiceError(request);
            // A late error from an old session must not end a new one: if token A was sent and a
            // login has since stored B, B stays. The token is cleared before the handler runs, so
            // IsLoggedIn() is already false there.
            if (EndsSession(error) && session->token == tokenSent) session->token.clear();
            fail(error);
            return;
        }
        // Stays empty unless every check passes and `read` returns, so one test below covers all
        // kinds of bad answer.
        std::optional<Result> result;
        const Json answer = Json::parse(request.text(), nullptr, false);
        if (request.succeeded() && answer.is_object()) {
            // Only the reader runs inside the try. An exception from the caller's own handler is
            // therefore not mistaken for a malformed answer.
            try {
                result = read(answer);
            } catch (const std::exception&) {
                result.reset();
            }
        }
        if (!result) {
            fail(MakeError("InvalidResponse", "The game service sent an unexpected answer to " + call,
                           request.status(), request.error()));
            return;
        }
        // A login reader has stored its token by now, so this handler can make authenticated calls
        // at once.
        if (onSuccess) onSuccess(*result);
    });
}

// Ignores the content, but Send still requires a JSON object, so an empty body counts as a
// failure.
EmptyResult ReadEmpty(const Json&) { return {}; }

PlayerProfile ReadProfile(const Json& json) {
    // at() throws when the id is missing, which rejects the whole answer.
    PlayerProfile profile{json.at("playerId").get<std::string>(), std::nullopt};
    // A missing name and a null one both mean none is set; any other non-string value throws.
    if (json.contains("displayName") && !json["displayName"].is_null())
        profile.displayName = json["displayName"].get<std::string>();
    return profile;
}

// Reads the login answer whole before the token is kept, so a malformed answer keeps nothing.
Reader<LoginResult> LoginReader(const SessionPtr& session) {
    // Holds its own pointer to the session, since the reader runs when the answer arrives.
    return [session](const Json& json) {
        LoginResult result;
        result.playerId = json.at("playerId").get<std::string>();
        // Optional, with false as the default; a value of the wrong type still throws.
        result.newlyCreated = json.value("newlyCreated", false);
        if (json.contains("profile") && !json["profile"].is_null()) result.profile = ReadProfile(json["profile"]);
        std::string token = json.at("sessionToken").get<std::string>();
        // Must come before the store below: throwing here leaves the earlier token untouched and
        // the login is reported as failed.
        if (!IsUsableToken(token)) throw std::invalid_argument("unusable session token");
        session->token = std::move(token);
        return result;
    };
}

// Registering logs the player in as well, so the token gets the same check and the same place as
// after a login.
Reader<RegisterResult> RegisterReader(const SessionPtr& session) {
    return [session](const Json& json) {
        RegisterResult result{json.at("playerId").get<std::string>()};
        std::string token = json.at("sessionToken").get<std::string>();
        if (!IsUsableToken(token)) throw std::invalid_argument("unusable session token");
        session->token = std::move(token);
        return result;
    };
}

GetUserDataResult ReadUserData(const Json& json) {
    GetUserDataResult result;
    // The value is required and the time is optional. One record without a value rejects the whole
    // answer rather than being dropped.
    for (const auto& [key, record] : json.at("data").items())
        result.data[key] = UserDataRecord{record.at("value").get<std::string>(), record.value("lastUpdated", "")};
    return result;
}

GetLeaderboardResult ReadLeaderboard(const Json& json) {
    GetLeaderboardResult result;
    for (const Json& entry : json.at("leaderboard")) {
        // Missing and null names both end up as an empty string, so a player without a name still
        // keeps a row.
        const Json& name = entry.contains("displayName") ? entry["displayName"] : Json();
        // Position, id and score are required; one bad entry fails the whole board.
        result.leaderboard.push_back(LeaderboardEntry{entry.at("position").get<int>(),
                                                      entry.at("playerId").get<std::string>(),
                                                      name.is_string() ? name.get<std::string>() : std::string(),
                                                      entry.at("statValue").get<long long>()});
    }
    return result;
}

GetInventoryResult ReadInventory(const Json& json) {
    GetInventoryResult result;
    // Items are kept as text, so their fields are not checked here.
    for (const Json& item : json.at("inventory")) result.inventory.push_back(item.dump());
    // Balances are read as long long, and a non-numeric one fails the whole answer.
    for (const auto& [currency, balance] : json.at("virtualCurrency").items())
        result.virtualCurrency[currency] = balance.get<long long>();
    return result;
}

// "YYYY-MM-DDTHH:MM:SS.sssZ", always UTC.
std::chrono::system_clock::time_point ParseUtcTime(const std::string& text) {
    // `consumed` must start at 0: it is written only when the final Z matches, so a text without
    // it fails the length test.
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millis = 0, consumed = 0;
    // %n is not counted in the 7. "2024-01-02T03:04:05.006Z" has 24 characters and consumes 24;
    // anything after the Z makes the text longer than that and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3dZ%n", &year, &month, &day, &hour, &minute, &second,
                    &millis, &consumed) != 7 ||
        static_cast<size_t>(consumed) != text.size())
        throw std::invalid_argument("bad time");
    using namespace std::chrono;
    // ok() knows month lengths and leap years, so 30 February is refused.
    const year_month_day date{std::chrono::year(year), std::chrono::month(month), std::chrono::day(day)};
    // %2d also accepts a sign, hence the tests for negative values. Second 60 is let through for
    // leap seconds.
    if (!date.ok() || hour > 23 || minute > 59 || second > 60 || hour < 0 || minute < 0 || second < 0 || millis < 0)
        throw std::invalid_argument("bad time");
    // The parts are simply added up, so 23:59:60 becomes 00:00:00 of the next day.
    return sys_days(date) + hours(hour) + minutes(minute) + seconds(second) + milliseconds(millis);
}
}  // namespace

// Goes through SetAddress so that the first address is trimmed like later ones.
BackendClient::BackendClient(std::string address) : session_(std::make_shared<Session>()) {
    SetAddress(std::move(address));
}

const std::string& BackendClient::address() const { return session_->address; }
void BackendClient::SetAddress(std::string address) { session_->address = WithoutTrailingSlashes(std::move(address)); }
bool BackendClient::IsLoggedIn() const { return !session_->token.empty(); }
void BackendClient::Logout() { session_->token.clear(); }

// Sent as unauthenticated even if a token is held; success replaces that token, failure keeps it.
void BackendClient::LoginWithCustomId(const LoginWithCustomIdRequest& request, BackendSuccess<LoginResult> onSuccess,
                                      BackendFailure onFailure) {
    const Json body = {{"customId", request.customId},
                       {"createAccount", request.createAccount},
                       {"getPlayerProfile", request.getPlayerProfile}};
    Send<LoginResult>(session_, "login/custom-id", body, false, LoginReader(session_), std::move(onSuccess),
                      std::move(onFailure));
}

void BackendClient::LoginWithEmail(const LoginWithEmailRequest& request, BackendSuccess<LoginResult> onSuccess,
                                   BackendFailure onFailure) {
    const Json body = {
        {"email", request.email}, {"password", request.password}, {"getPlayerProfile", request.getPlayerProfile}};
    Send<LoginResult>(session_, "login/email", body, false, LoginReader(session_), std::move(onSuccess),
                      std::move(onFailure));
}

void BackendClient::Register(const RegisterRequest& request, BackendSuccess<RegisterResult> onSuccess,
                             BackendFailure onFailure) {
    Json body = {{"email", request.email},
                 {"password", request.password},
                 {"requireBothUsernameAndEmail", request.requireBothUsernameAndEmail}};
    // Left out when not given, rather than sent as null.
    if (request.username) body["username"] = *request.username;
    Send<RegisterResult>(session_, "register", body, false, RegisterReader(session_), std::move(onSuccess),
                         std::move(onFailure));
}

// Works without a login, as the player asking for it may be unable to log in.
void BackendClient::SendRecoveryEmail(const SendRecoveryEmailRequest& request, BackendSuccess<EmptyResult> onSuccess,
                                      BackendFailure onFailure) {
    const Json body = {{"email", request.email}, {"titleId", request.titleId}};
    Send<EmptyResult>(session_, "account/recovery", body, false, ReadEmpty, std::move(onSuccess),
                      std::move(onFailure));
}

// Authorised by the token in the request, not by the session token, which this call neither sends
// nor changes.
void BackendClient::ResetPassword(const ResetPasswordRequest& request, BackendSuccess<EmptyResult> onSuccess,
                                  BackendFailure onFailure) {
    const Json body = {{"token", request.token}, {"password", request.password}};
    Send<EmptyResult>(session_, "account/reset-password", body, false, ReadEmpty, std::move(onSuccess),
                      std::move(onFailure));
}

void BackendClient::GetUserData(const GetUserDataRequest& request, BackendSuccess<GetUserDataResult> onSuccess,
                                BackendFailure onFailure) {
    // Starts as an explicit object because a default Json is null and would be sent as "null". No
    // keys means the field is left out.
    Json body = Json::object();
    if (!request.keys.empty()) body["keys"] = request.keys;
    Send<GetUserDataResult>(session_, "user-data/get", body, true, ReadUserData, std::move(onSuccess),
                            std::move(onFailure));
}

void BackendClient::UpdateUserData(const UpdateUserDataRequest& request, BackendSuccess<UpdateUserDataResult> onSuccess,
                                   BackendFailure onFailure) {
    const Json body = {{"data", request.data}};
    Send<UpdateUserDataResult>(
        session_, "user-data/update", body, true,
        [](const Json& json) { return UpdateUserDataResult{json.at("dataVersion").get<long long>()}; },
        std::move(onSuccess), std::move(onFailure));
}

void BackendClient::UpdateDisplayName(const UpdateDisplayNameRequest& request,
                                      BackendSuccess<UpdateDisplayNameResult> onSuccess, BackendFailure onFailure) {
    const Json body = {{"displayName", request.displayName}};
    Send<UpdateDisplayNameResult>(
        session_, "display-name/update", body, true,
        [](const Json& json) { return UpdateDisplayNameResult{json.at("displayName").get<std::string>()}; },
        std::move(onSuccess), std::move(onFailure));
}

void BackendClient::UpdateStatistics(const UpdateStatisticsRequest& request, BackendSuccess<EmptyResult> onSuccess,
                                     BackendFailure onFailure) {
    Json statistics = Json::array();
    for (const StatisticUpdate& update : request.statistics) {
        // Built entry by entry so that the ticket can be left out for scores that have none.
        Json entry = {{"statisticName", update.statisticName}, {"value", update.value}};
        if (!update.ticket.empty()) entry["ticket"] = update.ticket;
        statistics.push_back(std::move(entry));
    }
    Send<EmptyResult>(session_, "statistics/update", {{"statistics", statistics}}, true, ReadEmpty,
                      std::move(onSuccess), std::move(onFailure));
}

void BackendClient::GetLeaderboard(const GetLeaderboardRequest& request, BackendSuccess<GetLeaderboardResult> onSuccess,
                                   BackendFailure onFailure) {
    const Json body = {{"statisticName", request.statisticName},
                       {"startPosition", request.startPosition},
                       {"maxResultsCount", request.maxResultsCount}};
    Send<GetLeaderboardResult>(session_, "leaderboard/get", body, true, ReadLeaderboard, std::move(onSuccess),
                               std::move(onFailure));
}

void BackendClient::GetInventory(BackendSuccess<GetInventoryResult> onSuccess, BackendFailure onFailure) {
    Send<GetInventoryResult>(session_, "inventory/get", Json::object(), true, ReadInventory, std::move(onSuccess),
                             std::move(onFailure));
}

void BackendClient::SubtractCurrency(const SubtractCurrencyRequest& request,
                                     BackendSuccess<SubtractCurrencyResult> onSuccess, BackendFailure onFailure) {
    const Json body = {{"virtualCurrency", request.virtualCurrency}, {"amount", request.amount}};
    Send<SubtractCurrencyResult>(
        session_, "currency/subtract", body, true,
        [](const Json& json) {
            // A missing or null ticket gives an empty string, which UpdateStatistics in turn does
            // not send. Currency and balance are required.
            const Json& ticket = json.contains("ticket") ? json["ticket"] : Json();
            return SubtractCurrencyResult{json.at("virtualCurrency").get<std::string>(),
                                          json.at("balance").get<long long>(),
                                          ticket.is_string() ? ticket.get<std::string>() : std::string()};
        },
        std::move(onSuccess), std::move(onFailure));
}

// Needs no login. A time that cannot be parsed reaches the failure handler as "InvalidResponse".
void BackendClient::GetServerTime(BackendSuccess<GetServerTimeResult> onSuccess, BackendFailure onFailure) {
    Send<GetServerTimeResult>(
        session_, "time/get", Json::object(), false,
        [](const Json& json) { return GetServerTimeResult{ParseUtcTime(json.at("time").get<std::string>())}; },
        std::move(onSuccess), std::move(onFailure));
}

}  // namespace kv
