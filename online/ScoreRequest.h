#pragma once
#include <string>

#include "platform/core/Routine.h"
#include "platform/web/WebForm.h"

namespace kv {

// The score service's request routine: posts a form, looks every Modules::requestTime seconds for
// up to Modules::maxTime, then waits for the end of the request (the web layer's time-outs bound
// that wait).
class ScoreRequest {
public:
    // Fills *answer with the answer text, or "" when the request failed (logged). `answer` must
    // outlive the routine: a local of the awaiting routine.
    static Routine Send(std::string url, WebForm form, std::string* answer);
};

}  // namespace kv
