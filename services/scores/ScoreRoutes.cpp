/*
 * Binds the HTTP paths to ScoreService calls: a handler passes the request's form fields on, and
 * Send copies the returned status and body into the response as plain text. The posting path is
 * registered on its own because it also hands over the client address. The handlers hold service
 * by reference, so it must outlive the server.
 */
#include "services/scores/ScoreRoutes.h"

#include <httplib.h>

#include "services/scores/ScoreService.h"

namespace kv::services {

namespace {

using ConstCall = TextAnswer (ScoreService::*)(const FormFields&) const;

void Send(httplib::Response& response, const TextAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, "text/plain; charset=utf-8");
}

}  // namespace

void ScoreRoutes::Register(httplib::Server& server, ScoreService& service) {
    server.Post("/PostScoreKV.php", [&service](const httplib::Request& request, httplib::Response& response) {
        Send(response, service.Post(request.params, request.remote_addr));
    });
    const std::pair<const char*, ConstCall> lists[] = {
        {"/GetScoreKV.php", &ScoreService::World},
        {"/GetScoreCountryKV.php", &ScoreService::Country},
        {"/GetDataMultiplayerKV.php", &ScoreService::Multiplayer},
        {"/GetMissions.php", &ScoreService::Missions},
        {"/GetChallenge.php", &ScoreService::Challenge},
    };
    for (const auto& [path, call] : lists) {
        // call is captured by value, since the lists array is gone once Register returns.
        server.Post(path, [&service, call](const httplib::Request& request, httplib::Response& response) {
            Send(response, (service.*call)(request.params));
        });
    }
}

}  // namespace kv::services
