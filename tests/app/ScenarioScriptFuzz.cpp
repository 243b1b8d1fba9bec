// libFuzzer entry for the scenario script parser: a script either fails naming a line that exists,
// or every step it gives holds values the runner can play (finite, in range, frames fit an int).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/karvolin/ScenarioScript.h"

namespace {
void Check(bool holds) {
    if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto steps = kv::ParseScenario(text, &error);
    if (!steps) {
        Check(error.rfind("script line ", 0) == 0);
        return 0;
    }
    int lastLine = 0;
    for (const kv::ScenarioStep& step : *steps) {
        Check(step.line > lastLine);
        lastLine = step.line;
        switch (step.kind) {
            case kv::ScenarioStep::Kind::Wait:
                Check(std::isfinite(step.seconds) && step.seconds >= 0 && step.seconds * 60.0 < 2147483647.0);
                break;
            case kv::ScenarioStep::Kind::TapScreen:
                Check(step.x >= 0 && step.x <= 480 && step.y >= 0 && step.y <= 800);
                break;
            case kv::ScenarioStep::Kind::Tap:
            case kv::ScenarioStep::Kind::Swipe:
            case kv::ScenarioStep::Kind::Dump:
            case kv::ScenarioStep::Kind::Screenshot:
                Check(!step.text.empty());
                break;
            default:
                break;
        }
    }
    return 0;
}
