/*
 * Builds the configured HTTP server, gives it shared logging, error answers and two status routes,
 * and controls its life from bind to stop. The constructor turns the options into caps and limits
 * and installs the handlers; callers then add routes, call Bind, and let Run block until Stop is
 * called from another thread. A failed request passes through the exception or error handler
 * before the logger records its final status. Run and Stop agree through flags under one mutex, so
 * a stop asked for before serving begins still counts.
 */
#include "services/common/HttpService.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "services/common/Database.h"
#include "services/common/GuardedServer.h"
#include "services/common/ServiceLog.h"
#include "services/common/ServiceMetrics.h"

namespace kv::services {

namespace {

// Paths come from outside: control characters would forge log lines, so they are masked.
std::string LoggablePath(const std::string& path) {
    std::string out = path.substr(0, 200);
    // The cast matters where char is signed: bytes of 0x80 and above would be negative there,
    // compare below 0x20 and turn into question marks. With it UTF-8 text stays readable, while a
    // newline (0x0A) becomes '?'.
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

struct RefusalAnswer {
    int status;
    const char* reason;
    const char* message;
};

// Null means there is no refusal with an answer of its own, and the error handler then keeps the
// status it was given. The answers are static, so the returned pointer stays valid.
const RefusalAnswer* AnswerFor(StreamRefusal refusal) {
    static const RefusalAnswer kLine{414, "request-line", "The request line is too long"};
    static const RefusalAnswer kHeaders{431, "headers", "The request headers are too large"};
    static const RefusalAnswer kBody{413, "body", "The request body is too large"};
    static const RefusalAnswer kTimeout{408, "timeout", "The request took too long to arrive"};
    switch (refusal) {
        case StreamRefusal::RequestLineTooLong: return &kLine;
        case StreamRefusal::HeadersTooLarge: return &kHeaders;
        case StreamRefusal::BodyTooLarge: return &kBody;
        case StreamRefusal::TimedOut: return &kTimeout;
        default: return nullptr;
    }
}

// A status given its own case here needs one in MessageFor too, or the client gets a precise code
// with a generic message. Without a case, 503 becomes Internal and 400 becomes InvalidRequest.
const char* ApiCodeFor(int status) {
    switch (status) {
        case 404: return "NotFound";
        case 408: return "RequestTimeout";
        case 413: return "PayloadTooLarge";
        case 414: return "UriTooLong";
        case 431: return "HeadersTooLarge";
        default: return status >= 500 ? "Internal" : "InvalidRequest";
    }
}

const char* MessageFor(int status) {
    switch (status) {
        case 404: return "not found";
        case 408: return "The request took too long to arrive";
        case 413: return "The request body is too large";
        case 414: return "The request line is too long";
        case 431: return "The request headers are too large";
        default: return status >= 500 ? "internal error" : "bad request";
    }
}

// Routes are counted by path only for the service's own paths, so outside input cannot add labels.
std::string RouteLabel(const httplib::Request& request, int status) {
    if (status == 404 || status == 414 || request.path.empty()) return "other";
    return request.path.substr(0, 64);
}

}  // namespace

HttpService::HttpService(HttpOptions options) : options_(std::move(options)) {
    ConnectionCaps caps;
    caps.maxConnections = static_cast<size_t>(options_.maxConnections);
    caps.maxPerAddress = static_cast<size_t>(options_.maxConnectionsPerAddress);
    caps.keepAliveMaxRequests = options_.keepAliveMaxRequests;
    caps.keepAliveIdleMs = options_.keepAliveTimeoutSeconds * 1000LL;
    caps.firstRequestWaitMs = options_.keepAliveTimeoutSeconds * 1000LL;
    caps.trustedProxies = options_.trustedProxies;
    // The floor of one comes before the cast: a negative count turned into size_t would be a huge
    // number of threads.
    caps.workerThreads = static_cast<size_t>(std::max(1, options_.threads));
    // A worker serves one request at a time; one whose client is slow to read the answer holds it
    // up to the write deadline, so the pool may grow to the connection cap.
    caps.maxWorkerThreads = std::max(caps.workerThreads, caps.maxConnections);
    StreamLimits limits;
    limits.requestDeadlineMs = options_.requestTimeoutSeconds * 1000LL;
    // A single read may not wait longer than the whole request may take: a 10 s deadline gives
    // 5000 ms here, a 3 s deadline 3000 ms.
    limits.readTimeoutMs = std::min<int64_t>(5'000, limits.requestDeadlineMs);
    limits.writeTimeoutMs = 10'000;
    limits.maxBodyBytes = options_.maxBodyBytes;
    limits.maxHeaderBytes = options_.maxHeaderBytes;
    limits.maxHeaderCount = options_.maxHeaderCount;
    server_ = std::make_unique<GuardedServer>(caps, limits);
    // httplib tries routes in the order they were added, so /healthz and /metrics, added before a
    // caller can reach the server, win over a later pattern that also matches them.
    InstallCommonHandlers();
}

// Defined here, where GuardedServer is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete type.
HttpService::~HttpService() = default;

httplib::Server& HttpService::Server() { return *server_; }

void HttpService::InstallCommonHandlers() {
    auto& server = *server_;
    server.set_tcp_nodelay(true);
    ServiceMetrics::Instance().SetOpenConnections([&server] { return server.OpenConnections(); });
    ServiceMetrics::Instance().SetDroppedLogLines([] { return ServiceLog::DroppedLines(); });
    server.OnRefusal([](const std::string& reason, const std::string& address) {
        ServiceMetrics::Instance().Refusal(reason);
        ServiceLog::Line(address + " refused: " + reason);
    });
    // Only the address, method, path, status and duration are logged: bodies and headers carry
    // passwords and tokens.
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        ConnectionStream* stream = ConnectionStream::Current();
        // Without a current stream the start is taken as now, so the duration comes out near zero.
        auto start = stream ? stream->RequestStart() : std::chrono::steady_clock::now();
        auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        const std::string& address =
            !request.remote_addr.empty() ? request.remote_addr : (stream ? stream->RemoteAddress() : request.remote_addr);
        ServiceMetrics::Instance().Request(RouteLabel(request, response.status), response.status, micros / 1e6);
        // Milliseconds with one decimal, cut and not rounded: 12380 microseconds give 12 and 380 /
        // 100 = 3, so 12.3ms.
        ServiceLog::Line(address + " " + (request.method.empty() ? "-" : request.method) + " " +
                         (request.path.empty() ? "-" : LoggablePath(request.path)) + " " +
                         std::to_string(response.status) + " " + std::to_string(micros / 1000) + "." +
                         std::to_string(micros % 1000 / 100) + "ms");
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const DatabaseError& e) {
            ServiceMetrics::Instance().StorageError();
            ServiceLog::Line(std::string("request failed: storage: ") + e.what());
        } catch (const std::exception& e) {
            ServiceLog::Line(std::string("request failed: ") + e.what());
        } catch (...) {
            ServiceLog::Line("request failed");
        }
        // The client learns only that something failed; what() can hold SQL text or storage
        // details, which stay in the log.
        response.status = 500;
        response.set_content("internal error\n", "text/plain");
    });
    server.set_error_handler([&server](const httplib::Request& request, httplib::Response& response) {
        ConnectionStream* stream = ConnectionStream::Current();
        if (const RefusalAnswer* refusal = stream ? AnswerFor(stream->Refusal()) : nullptr) {
            // A refusal recorded by the stream wins over the status passed in, and the body is
            // cleared so that the code below picks the text for the new status.
            response.status = refusal->status;
            response.body.clear();
            // The flag is tested before it is set, so the observer hears of a refusal once even if
            // this handler runs again for it.
            if (!stream->RefusalAnswered()) server.Refused(refusal->reason, stream->RemoteAddress());
            stream->MarkRefusalAnswered();
        }
        // A body already set is kept, be it a route's own error text or what the exception handler
        // wrote.
        if (!response.body.empty()) return;
        // The JSON API answers its own error shape; the score paths keep their plain text.
        if (request.path.rfind("/api/", 0) == 0) {
            // Both inserted texts are fixed literals, so they need no JSON escaping; text from a
            // request would. A 413 gives the code PayloadTooLarge with the message "The request
            // body is too large".
            std::string body = std::string(R"({"error":{"code":")") + ApiCodeFor(response.status) +
                               R"(","message":")" + MessageFor(response.status) + R"("}})";
            response.set_content(body, "application/json");
            return;
        }
        response.set_content(response.status == 404 ? "not found\n" : "bad request\n", "text/plain");
    });
    server.Get("/healthz", [this](const httplib::Request&, httplib::Response& response) {
        bool healthy = true;
        try {
            // The check is read at each call without a lock, so it has to be set before Run. No
            // check counts as healthy, and one that throws a std::exception as unhealthy.
            healthy = !healthy_ || healthy_();
        } catch (const std::exception&) {
            healthy = false;
        }
        if (healthy) {
            response.set_content("ok", "text/plain");
        } else {
            response.status = 503;
            response.set_content("storage unreachable", "text/plain");
        }
    });
    server.Get("/metrics", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(ServiceMetrics::Instance().Text(), "text/plain; version=0.0.4");
    });
}

bool HttpService::Bind(std::string* error) {
    bool bound = false;
    if (options_.port == 0) {
        // The system picks the port and httplib returns it, or a negative number on failure, hence
        // the test for above zero.
        port_ = server_->bind_to_any_port(options_.host);
        bound = port_ > 0;
    } else if (server_->bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
        bound = true;
    }
    if (!bound) {
        *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
        return false;
    }
    // The backlog belongs to the bound socket, so this cannot move ahead of the bind.
    backlog_ = server_->RaiseBacklog();
    return true;
}

void HttpService::Run() {
    {
        std::lock_guard lock(runMutex_);
        // The flag is never cleared: once stopped, this object does not serve again.
        if (stopRequested_) return;
        runEntered_ = true;
    }
    // The loop and the workers must exist before the first connection is accepted, and Finish may
    // only wait for them once accepting has ended.
    server_->Start();
    server_->listen_after_bind();
    server_->Finish();
    runReturned_ = true;
}

// Asks for the end without waiting for it: Run returns on its own thread once Finish is through,
// and this object must live until then.
void HttpService::Stop() {
    server_->BeginStop();
    bool entered = false;
    {
        std::lock_guard lock(runMutex_);
        stopRequested_ = true;
        entered = runEntered_;
    }
    // The server takes a stop only once its loop runs; one asked for while Run is still entering
    // it would be lost and serving would go on for ever.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Skipped when Run has not entered, since the flag alone then keeps it from serving. It also
    // ends early when Run has returned, as is_running() would stay false until the deadline.
    while (entered && !runReturned_ && !server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server_->stop();
}

}  // namespace kv::services
