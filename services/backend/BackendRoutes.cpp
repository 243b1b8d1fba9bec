/*
 * Turns a POST under /api/ into a call of BackendApi and the result into a JSON response. The
 * route captures the call's name, and Serve parses the body, adds the bearer token and the peer's
 * address, and hands them to Handle. An ApiError supplies its own status and code, while other
 * standard exceptions are logged and answered with a general Internal error, so their text stays
 * out of the response.
 */
#include "services/backend/BackendRoutes.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "services/backend/ApiError.h"
#include "services/backend/BackendApi.h"
#include "services/common/Database.h"
#include "services/common/ServiceLog.h"

namespace kv::services {

namespace {

std::string BearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    return header.starts_with(prefix) ? header.substr(prefix.size()) : std::string();
}

// Stored text is valid UTF-8, but an answer must never fail to serialise.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void SendError(httplib::Response& response, const ApiError& error) {
    response.status = error.HttpStatus();
    nlohmann::json body = {{"error", {{"code", error.Code()}, {"message", error.what()}}}};
    response.set_content(Dump(body), "application/json");
}

void Serve(BackendApi& api, const httplib::Request& request, httplib::Response& response) {
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    // Empty text does not parse, so a call without arguments would be refused below; it counts as
    // {} instead.
    if (request.body.empty()) body = nlohmann::json::object();
    try {
        if (body.is_discarded()) throw ApiError("InvalidRequest", "The body is not valid JSON");
        nlohmann::json answer = api.Handle(request.matches[1], {body, BearerToken(request), request.remote_addr});
        response.set_content(Dump(answer), "application/json");
    } catch (const ApiError& error) {
        SendError(response, error);
    } catch (const std::exception& error) {
        // Storage messages name tables and constraints, never the credentials, which are hashed first.
        ServiceLog::Line(std::string("api ") + std::string(request.matches[1]) + " failed: " + error.what());
        SendError(response, ApiError("Internal", "The service failed to answer: try again later"));
    }
}

}  // namespace

void BackendRoutes::Register(httplib::Server& server, BackendApi& api) {
    // The handler keeps a reference to api, which must outlive the server's use of this route.
    server.Post(R"(/api/([a-z/-]{1,40}))", [&api](const httplib::Request& request, httplib::Response& response) {
        Serve(api, request, response);
    });
}

}  // namespace kv::services
