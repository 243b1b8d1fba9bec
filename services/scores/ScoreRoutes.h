// The score service's paths on the HTTP front.
#pragma once

namespace httplib {
class Server;
}

namespace kv::services {

class ScoreService;

class ScoreRoutes {
public:
    static void Register(httplib::Server& server, ScoreService& service);
};

}  // namespace kv::services
