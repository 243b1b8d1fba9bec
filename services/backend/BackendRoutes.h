// The back-end API on the HTTP front: POST /api/<call> with a JSON object body.
#pragma once

namespace httplib {
class Server;
}

namespace kv::services {

class BackendApi;

class BackendRoutes {
public:
    static void Register(httplib::Server& server, BackendApi& api);
};

}  // namespace kv::services
