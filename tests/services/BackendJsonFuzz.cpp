// libFuzzer entry for the back-end's request bodies: any bytes are parsed as the service parses
// them, and every field rule either accepts a value inside its bounds or throws ApiError; no other
// exception, crash or out-of-bounds read.
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

#include "services/backend/AccountRules.h"
#include "services/backend/ApiError.h"

namespace rules = kv::services::AccountRules;
using kv::services::ApiError;

namespace {

template <typename Call>
void Refusable(Call call) {
    try {
        call();
    } catch (const ApiError& refused) {
        if (refused.Code().empty() || std::string(refused.what()).empty()) std::abort();
    }
}

void CheckText(const std::string& text) {
    Refusable([&] { rules::CheckEmail(text); });
    Refusable([&] { rules::CheckPassword(text); });
    Refusable([&] { rules::CheckDisplayName(text); });
    Refusable([&] { rules::CheckCustomId(text); });
    Refusable([&] { rules::CheckKey(text, "key"); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json body = nlohmann::json::parse(text, nullptr, false);
    if (body.is_discarded()) return 0;
    // Answers are written with replacement characters; that must never throw.
    (void)body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    for (const char* field : {"email", "password", "displayName", "customId", "key", "statistic", "playFabId"}) {
        Refusable([&] { CheckText(rules::Text(body, field)); });
        Refusable([&] { rules::Flag(body, field, false); });
        Refusable([&] {
            const int64_t value = rules::Integer(body, field, -1000, 1000);
            if (value < -1000 || value > 1000) std::abort();
        });
    }
    if (body.is_object())
        for (const auto& [key, value] : body.items()) {
            CheckText(key);
            if (value.is_string()) CheckText(value.get<std::string>());
        }
    return 0;
}
