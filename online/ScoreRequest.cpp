#include "online/ScoreRequest.h"

#include "platform/core/Debug.h"
#include "platform/web/WebAddress.h"
#include "platform/web/WebRequests.h"
#include "state/Modules.h"

namespace kv {
namespace {

constexpr size_t kMaxLoggedScoreAnswer = 200;

void LogFailure(const std::string& url, const WebRequest& request) {
    std::string line = "Score request to " + WebAddress::ForLog(url) + " failed: " + request.error();
    if (!request.text().empty()) line += ": " + request.text().substr(0, kMaxLoggedScoreAnswer);
    Debug::Log(line);
}

}  // namespace

Routine ScoreRequest::Send(std::string url, WebForm form, std::string* answer) {
    const std::shared_ptr<WebRequest> request = WebRequests::PostForm(url, form);
    float runTime = 0.0f;
    while (!request->isDone() && runTime < Modules::maxTime) {
        runTime += Modules::requestTime;
        co_await WaitForSeconds(Modules::requestTime);
    }
    // A named awaiter: this compiler destroys a temporary one twice, and the frame owns the request.
    const WebRequest* pending = request.get();
    WaitUntil finished([pending] { return pending->isDone(); });
    co_await finished;
    // A refused request's body (an error page) is never read as an answer.
    if (request->succeeded()) {
        *answer = request->text();
    } else {
        LogFailure(url, *request);
        answer->clear();
    }
}

}  // namespace kv
