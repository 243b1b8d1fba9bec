#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/web/WebForm.h"
#include "platform/web/WebOptions.h"
#include "platform/web/WebRequest.h"

namespace kv {

// HTTP requests driven from the frame loop. Start requests on the main thread; Poll() once a
// frame advances every transfer without blocking and runs completions there. Only http and https
// addresses are accepted, redirects included; any other address fails at once.
class WebRequests {
public:
    enum class Method { Get, Post };
    enum class Answer { Text, Picture };
    struct Call {
        Method method = Method::Get;
        std::string url;
        std::string body;
        std::string contentType;
        // Whole header lines ("Name: value"); a line holding a line break is refused.
        std::vector<std::string> headers;
        Answer answer = Answer::Text;
        WebOptions options = WebRequests::Defaults();
    };

    static std::shared_ptr<WebRequest> Start(Call call);
    static std::shared_ptr<WebRequest> Get(std::string url);
    // A GET whose answer must be a JPEG or PNG picture, decoded into WebRequest::image().
    static std::shared_ptr<WebRequest> GetPicture(std::string url);
    static std::shared_ptr<WebRequest> PostForm(std::string url, const WebForm& form);

    static void Poll();
    // Requests started and not yet done (a picture being decoded included).
    static size_t ActiveCount();
    static void Abort(WebRequest& request);
    static void AbortAll();
    // Aborts everything and closes the kept-alive connections, so servers free them at once; for
    // leaving the game. Later requests open new connections.
    static void Shutdown();

    static WebOptions Defaults();
    static void SetDefaults(const WebOptions& options);
};

}  // namespace kv
