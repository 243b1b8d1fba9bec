// karvolin-services: the score service and the game back-end API over HTTP.
#include <CLI/CLI.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "services/backend/BackendApi.h"
#include "services/backend/BackendRoutes.h"
#include "services/backend/Secrets.h"
#include "services/backend/TournamentWindow.h"
#include "services/common/Clock.h"
#include "services/common/Database.h"
#include "services/common/HttpService.h"
#include "services/common/InstanceLock.h"
#include "services/common/ServiceLog.h"
#include "services/common/ServiceMetrics.h"
#include "services/common/TextRules.h"
#include "services/scores/ScoreRoutes.h"
#include "services/scores/ScoreService.h"

namespace {

using namespace kv::services;

// Splits at the last colon, so a bracketed IPv6 host keeps its own colons and loses just the
// brackets. The port text has to be used up whole: "8080x" converts four characters of five and is
// refused, and an empty port makes stoi throw, which also ends as false. The options change only
// when both parts pass.
bool ParseListen(const std::string& text, HttpOptions* options) {
    auto colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    std::string host = text.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    try {
        size_t used = 0;
        int port = std::stoi(text.substr(colon + 1), &used);
        if (used != text.size() - colon - 1 || port < 0 || port > 65535) return false;
        options->host = host;
        options->port = port;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// "NAME=VALUE" as an operator types it, one per word; false when a word has no "=" or an empty side.
bool SplitAssignments(const std::vector<std::string>& words, std::vector<std::pair<std::string, std::string>>* out) {
    for (const std::string& word : words) {
        // The first "=" divides the word, so "A=B=C" gives the name A and the value "B=C".
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == word.size()) return false;
        out->emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return true;
}

// Statistic names and currency codes follow the API's key rules.
bool IsKey(const std::string& text) {
    return !text.empty() && text.size() <= 64 && TextRules::IsAsciiWordOf(text, "-_.");
}

// Adds to the statistics already in the settings, and a name given twice keeps its last mode.
// Names before a bad word are already stored when this returns false, so the caller must not go on
// with these settings; main exits.
bool ParseAggregations(const std::vector<std::string>& words, BackendSettings* settings) {
    static const std::map<std::string, Aggregation> modes = {
        {"best", Aggregation::Best}, {"last", Aggregation::Last}, {"sum", Aggregation::Sum}};
    std::vector<std::pair<std::string, std::string>> given;
    if (!SplitAssignments(words, &given)) return false;
    for (const auto& [name, mode] : given) {
        if (!IsKey(name)) return false;
        auto found = modes.find(mode);
        if (found == modes.end()) return false;
        settings->statistics[name] = found->second;
    }
    return true;
}

// Unlike the statistics, the given currencies replace the default set as a whole. An empty list
// would wipe the defaults, so main calls this only when at least one was given. An amount of 0 is
// accepted.
bool ParseCurrencies(const std::vector<std::string>& words, BackendSettings* settings) {
    std::vector<std::pair<std::string, std::string>> given;
    if (!SplitAssignments(words, &given)) return false;
    settings->dailyCurrency.clear();
    for (const auto& [code, amount] : given) {
        auto value = TextRules::ParseDecimal(amount, 0, 1'000'000'000);
        if (!IsKey(code) || !value) return false;
        settings->dailyCurrency[code] = *value;
    }
    return true;
}

// A trivial query through the same connection the requests use.
bool StorageReachable(Database& db) {
    // A DatabaseError becomes a plain false, counted and logged, so the health check can answer
    // instead of throwing.
    try {
        return !db.Query("SELECT 1").empty();
    } catch (const DatabaseError& e) {
        ServiceMetrics::Instance().StorageError();
        ServiceLog::Line(std::string("health: storage unreachable: ") + e.what());
        return false;
    }
}

// Stops on SIGTERM or SIGINT: the signals are blocked in every thread and awaited here.
int ServeUntilSignal(HttpService& http, const sigset_t& signals) {
    // Should serving end by itself, the signal wakes the wait below as a stop request would.
    std::thread server([&http] {
        // Run blocks while the service is up, so it gets a thread of its own and this one is free
        // to wait.
        http.Run();
        kill(getpid(), SIGTERM);
    });
    int received = 0;
    // The set holds two signals, so whatever is not SIGTERM is SIGINT in the log line below. A
    // server that ended by itself also arrives here as SIGTERM.
    sigwait(&signals, &received);
    ServiceLog::Line(std::string("karvolin-services stopping on ") + (received == SIGTERM ? "SIGTERM" : "SIGINT"));
    // Once Run returns, the server thread sends one more SIGTERM. It stays pending because the
    // signal is still blocked; lifting the mask before the process ends would let it kill the
    // process during cleanup.
    http.Stop();
    // The thread uses the service by reference, so it has to finish before the caller destroys it.
    server.join();
    ServiceLog::Line("karvolin-services stopped");
    ServiceLog::Flush();
    return 0;
}

}  // namespace

// Goes from arguments to checked settings, then to file places, the lock and the signal mask, and
// last to storage, routes and serving. Nothing is created on disk until the arguments have passed.
// A refused argument here ends with 2, a failed start with 1.
int main(int argc, char** argv) {
    CLI::App app{"karvolin-services: score service, missions and challenges, and the game back-end API"};
    std::string listen = "127.0.0.1:8080";
    std::string database = "karvolin-services.db";
    std::string keyFile = "karvolin-services.key";
    HttpOptions http;
    ScoreSettings scores;
    scores.dailyRecordsFile = KARVOLIN_SERVICES_DATA "/daily-records.json";
    BackendSettings backend;
    // Held in seconds for the command line and converted to the milliseconds of the settings after
    // parsing. The conversion is unconditional, so these defaults override whatever the settings
    // structures start with.
    int64_t postWindowSeconds = 60, sessionSeconds = 86400, resetSeconds = 3600, loginWindowSeconds = 900;
    uint64_t passwordMemMib = 19;
    std::vector<std::string> statistics;
    std::vector<std::string> currencies;
    // The default window makes a round trip: it is written out as text here and parsed again below
    // even when the option is not given, so Text and Parse have to agree on the format.
    std::string tournamentWindow = backend.tournamentWindow.Text();
    // Taken from the settings in whole seconds and multiplied back after parsing, so a fraction of
    // a second in the default would be lost.
    int64_t ticketSeconds = backend.ticketTtlMs / 1000;

    app.add_option("--listen", listen, "HOST:PORT to serve HTTP on (port 0: any free port)")->capture_default_str();
    app.add_option("--database", database, "SQLite file, or a postgresql:// address")->capture_default_str();
    int databaseConnections = 16;
    app.add_option("--database-connections", databaseConnections,
                   "PostgreSQL connections this instance may open (requests and transactions run side by side)")
        ->capture_default_str()->check(CLI::Range(2, 1000));
    app.add_option("--score-writers", scores.writers,
                   "score-post group commits under way at once on PostgreSQL (each takes a connection)")
        ->capture_default_str()->check(CLI::Range(1, 64));
    app.add_option("--threads", http.threads, "HTTP worker threads (each keep-alive client holds one)")
        ->capture_default_str()->check(CLI::Range(2, 4096));
    app.add_option("--max-connections", http.maxConnections, "client connections open at once (more are answered 503)")
        ->capture_default_str()->check(CLI::Range(4, 100000));
    app.add_option("--max-connections-per-address", http.maxConnectionsPerAddress,
                   "client connections one address may hold open")->capture_default_str()->check(CLI::Range(1, 100000));
    app.add_option("--request-timeout", http.requestTimeoutSeconds, "seconds a whole request may take to arrive")
        ->capture_default_str()->check(CLI::Range(1, 3600));
    app.add_option("--keep-alive-timeout", http.keepAliveTimeoutSeconds, "seconds an idle connection is kept open")
        ->capture_default_str()->check(CLI::Range(1, 3600));
    app.add_option("--trusted-proxy", http.trustedProxies,
                   "address of a proxy whose X-Forwarded-For names the client (repeatable)");
    app.add_option("--daily-records", scores.dailyRecordsFile,
                   "missions and challenges data file seeded into storage at start (empty: keep the stored ones)")
        ->capture_default_str();
    app.add_option("--post-limit", scores.postsPerWindow, "score posts one device may make per post window")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--post-window", postWindowSeconds, "post window in seconds")
        ->capture_default_str()->check(CLI::Range(1, 86400));
    app.add_option("--new-records-per-address", scores.newRecordsPerAddress,
                   "new score records one client address may create per hour")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    app.add_option("--new-accounts-per-address", backend.newAccountsPerAddress,
                   "new accounts one client address may create per hour")
        ->capture_default_str()->check(CLI::Range(1, 1000000));
    // The option object is kept because its count later tells a path the operator typed from the
    // default one.
    auto* keyOption = app.add_option("--key-file", keyFile,
                                     "file of the key hashing custom identifiers (created when missing; default: "
                                     "beside a SQLite database)")->capture_default_str();
    // The upper bound is 90 * 86400 = 7776000 seconds, ninety days.
    app.add_option("--session-ttl", sessionSeconds, "seconds a session token lives")
        ->capture_default_str()->check(CLI::Range(60, 90 * 86400));
    app.add_option("--reset-ttl", resetSeconds, "seconds a password-reset link lives")
        ->capture_default_str()->check(CLI::Range(60, 7 * 86400));
    app.add_option("--password-ops", backend.passwordOps, "argon2id passes")
        ->capture_default_str()->check(CLI::Range(uint64_t{2}, uint64_t{20}));
    app.add_option("--password-mem-mib", passwordMemMib, "argon2id memory in MiB")
        ->capture_default_str()->check(CLI::Range(uint64_t{19}, uint64_t{4096}));
    app.add_option("--statistic", statistics, "NAME=best|last|sum, how updates of a statistic combine");
    app.add_option("--currency", currencies, "CODE=AMOUNT, a virtual currency refilled to AMOUNT each UTC day");
    app.add_option("--tournament-window", tournamentWindow,
                   "MM-DD..MM-DD (UTC, both days included): ranked games charged then get a score ticket")
        ->capture_default_str();
    app.add_option("--ticket-ttl", ticketSeconds, "seconds a score ticket of a ranked game stays usable")
        ->capture_default_str()->check(CLI::Range(60, 7 * 86400));
    app.add_option("--login-failures-account", backend.loginFailuresPerAccount,
                   "failed logins of one account from one address per login window (past it, that address is refused for the account and every login of the account waits)")->capture_default_str()->check(CLI::Range(1, 10000));
    app.add_option("--login-failures-address", backend.loginFailuresPerAddress,
                   "failed logins from one address per login window")->capture_default_str()->check(CLI::Range(1, 100000));
    app.add_option("--login-window", loginWindowSeconds, "login window in seconds")
        ->capture_default_str()->check(CLI::Range(1, 86400));
    app.add_option("--smtp-url", backend.mail.smtpUrl,
                   "smtp:// or smtps:// server for recovery mail (password in KARVOLIN_SMTP_PASSWORD)");
    app.add_option("--smtp-user", backend.mail.smtpUser, "SMTP user name");
    app.add_option("--mail-from", backend.mail.from, "sender address of recovery mail")->capture_default_str();
    auto* outboxOption = app.add_option("--outbox", backend.mail.outboxDir,
                                        "folder recovery mail is written to without --smtp-url (default: beside a "
                                        "SQLite database)")->capture_default_str();
    app.add_option("--reset-link-base", backend.resetLinkBase, "address the reset token is appended to in the mail")
        ->capture_default_str();
    // Leaves main directly on --help or a value outside its range; the checks below cover what a
    // range cannot express.
    CLI11_PARSE(app, argc, argv);

    if (!ParseListen(listen, &http)) {
        std::fprintf(stderr, "karvolin-services: --listen must be HOST:PORT\n");
        return 2;
    }
    if (!ParseAggregations(statistics, &backend)) {
        std::fprintf(stderr, "karvolin-services: --statistic takes NAME=best, NAME=last or NAME=sum\n");
        return 2;
    }
    if (!currencies.empty() && !ParseCurrencies(currencies, &backend)) {
        std::fprintf(stderr, "karvolin-services: --currency takes CODE=AMOUNT with AMOUNT from 0 to 1000000000\n");
        return 2;
    }
    if (auto window = TournamentWindow::Parse(tournamentWindow)) {
        backend.tournamentWindow = *window;
    } else {
        std::fprintf(stderr, "karvolin-services: --tournament-window takes MM-DD..MM-DD, for example 10-08..10-09\n");
        return 2;
    }
    backend.ticketTtlMs = ticketSeconds * 1000;
    // Anything without one of the two PostgreSQL prefixes is taken as the path of a SQLite file, a
    // mistyped prefix included.
    const bool sqlite = !database.starts_with("postgresql://") && !database.starts_with("postgres://");
    if (sqlite) {
        // The service's own files live together, wherever it was started from.
        std::filesystem::path folder = std::filesystem::path(database).parent_path();
        // With a database at data/scores.db the default key becomes data/karvolin-services.key. A
        // bare file name has an empty parent, so the key then stays in the working directory. A
        // path given by the operator is used as typed.
        if (keyOption->count() == 0) keyFile = (folder / keyFile).string();
        if (outboxOption->count() == 0) backend.mail.outboxDir = (folder / backend.mail.outboxDir).string();
    }
    // Everything the service creates (database, journal, key, outbox, mails) is its own alone.
    umask(077);
    // Declared outside the try block, so the lock is released only after the database in it has
    // been closed. PostgreSQL takes no lock, since several instances may share it.
    std::unique_ptr<InstanceLock> lock;
    if (sqlite) {
        std::string error;
        lock = InstanceLock::Acquire(database, &error);
        if (!lock) {
            std::fprintf(stderr, "karvolin-services: %s\n", error.c_str());
            return 1;
        }
    }
    // Comes from the environment and not from an option, so it does not appear among the process's
    // arguments.
    if (const char* password = std::getenv("KARVOLIN_SMTP_PASSWORD")) backend.mail.smtpPassword = password;
    scores.postWindowMs = postWindowSeconds * 1000;
    backend.sessionTtlMs = sessionSeconds * 1000;
    backend.resetTokenTtlMs = resetSeconds * 1000;
    backend.loginWindowMs = loginWindowSeconds * 1000;
    // The default of 19 MiB becomes 19 * 1024 * 1024 = 19922944 bytes.
    backend.passwordMemBytes = passwordMemMib * 1024 * 1024;

    // A new thread inherits the mask of the thread that creates it, so both signals are blocked
    // before storage or HTTP can start any. A thread without the mask could receive the signal and
    // end the process before the sigwait in ServeUntilSignal sees it.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        SystemClock clock;
        // Runs after the umask call, so a key file created here is readable by its owner alone.
        // The key has to be in the settings before BackendApi is built from them.
        backend.hashKey = Secrets::LoadOrCreateKey(keyFile);
        // The order of these declarations matters: locals are destroyed in reverse, so the API and
        // the score service go before the database and the clock they were given.
        std::unique_ptr<Database> db = Database::Open(database, static_cast<size_t>(databaseConnections));
        std::unique_ptr<ScoreService> scoreService;
        std::unique_ptr<BackendApi> api;
        // Instances started together on an empty PostgreSQL race to create the same tables, and
        // the loser's CREATE fails though the table is there: it tries again.
        for (int attempt = 1;; ++attempt) {
            try {
                scoreService = std::make_unique<ScoreService>(*db, clock, scores);
                api = std::make_unique<BackendApi>(*db, clock, backend);
                break;
            } catch (const DatabaseError& e) {
                // SQLite is held by one instance, so a failure there is no race and is passed on
                // at once. On PostgreSQL the first failure waits 200 ms, the second 400 ms, and
                // the third ends the start through the outer handler.
                if (sqlite || attempt == 3) throw;
                ServiceLog::Line(std::string("storage: setting up again: ") + e.what());
                // The score service may already stand when BackendApi fails; it is dropped so that
                // the next attempt builds both afresh.
                scoreService.reset();
                std::this_thread::sleep_for(std::chrono::milliseconds(200 * attempt));
            }
        }
        // Instances on one PostgreSQL announce their posts to each other, so every list follows.
        if (!sqlite) scoreService->FollowOtherInstances(database);
        // Declared after the objects its routes and health check refer to, so it is destroyed
        // before them.
        HttpService service(http);
        service.SetHealthCheck([&db] { return StorageReachable(*db); });
        // The routes are in place before the port is bound, so the first request already finds
        // them.
        ScoreRoutes::Register(service.Server(), *scoreService);
        BackendRoutes::Register(service.Server(), *api);
        std::string error;
        if (!service.Bind(&error)) {
            // Returning here skips ServeUntilSignal and its flush, so the log is written out
            // first.
            ServiceLog::Flush();
            std::fprintf(stderr, "karvolin-services: %s\n", error.c_str());
            return 1;
        }
        // Logs the port the service reports and not the one asked for, which matters when port 0
        // leaves the choice to the system.
        ServiceLog::Line("karvolin-services listening on " + http.host + ":" + std::to_string(service.Port()) +
                         " with " + db->Kind() + " storage");
        return ServeUntilSignal(service, signals);
    } catch (const std::exception& e) {
        // Reached when the key, the storage or the setup throws; by now the objects of the try
        // block are destroyed, and their last log lines are flushed as well.
        ServiceLog::Flush();
        std::fprintf(stderr, "karvolin-services: %s\n", e.what());
        return 1;
    }
}
