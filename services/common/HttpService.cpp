#include "services/common/HttpService.h"

#include <httplib.h>

#include <chrono>

#include "services/common/ServiceLog.h"

namespace kv::services {

namespace {

thread_local std::chrono::steady_clock::time_point requestStart;

// Paths come from outside: control characters would forge log lines, so they are masked.
std::string LoggablePath(const std::string& path) {
    std::string out = path.substr(0, 200);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace

HttpService::HttpService(HttpOptions options) : options_(std::move(options)), server_(std::make_unique<httplib::Server>()) {
    InstallCommonHandlers();
}

HttpService::~HttpService() = default;

httplib::Server& HttpService::Server() { return *server_; }

void HttpService::InstallCommonHandlers() {
    auto& server = *server_;
    int threads = options_.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_tcp_nodelay(true);
    server.set_keep_alive_max_count(options_.keepAliveMaxRequests);
    server.set_keep_alive_timeout(options_.keepAliveTimeoutSeconds);
    server.set_payload_max_length(options_.maxBodyBytes);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        requestStart = std::chrono::steady_clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // Only the method, path and status are logged: bodies and headers carry passwords and tokens.
    server.set_logger([](const httplib::Request& request, const httplib::Response& response) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                                            requestStart).count();
        ServiceLog::Line(request.remote_addr + " " + request.method + " " + LoggablePath(request.path) + " " +
                         std::to_string(response.status) + " " + std::to_string(micros / 1000) + "." +
                         std::to_string(micros % 1000 / 100) + "ms");
    });
    server.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ServiceLog::Line(std::string("request failed: ") + e.what());
        } catch (...) {
            ServiceLog::Line("request failed");
        }
        response.status = 500;
        response.set_content("internal error\n", "text/plain");
    });
    server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        response.set_content(response.status == 404 ? "not found\n" : "bad request\n", "text/plain");
    });
    server.Get("/healthz", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
}

bool HttpService::Bind(std::string* error) {
    if (options_.port == 0) {
        port_ = server_->bind_to_any_port(options_.host);
        if (port_ > 0) return true;
    } else if (server_->bind_to_port(options_.host, options_.port)) {
        port_ = options_.port;
        return true;
    }
    *error = "cannot listen on " + options_.host + ":" + std::to_string(options_.port);
    return false;
}

void HttpService::Run() { server_->listen_after_bind(); }

void HttpService::Stop() { server_->stop(); }

}  // namespace kv::services
