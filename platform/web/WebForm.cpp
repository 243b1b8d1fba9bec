/*
 * Collects name and value pairs and joins them, percent-escaped, into a form body in the order
 * they were added, keeping duplicate names.
 */
#include "platform/web/WebForm.h"

#include <curl/curl.h>

namespace kv {
namespace {
void AppendEscaped(std::string& out, const std::string& text) {
    // curl ignores the handle argument for escaping.
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped == nullptr) return;
    out += escaped;
    curl_free(escaped);
}
}  // namespace

void WebForm::AddField(std::string name, std::string value) {
    fields_.emplace_back(std::move(name), std::move(value));
}

void WebForm::AddField(std::string name, long long value) {
    AddField(std::move(name), std::to_string(value));
}

std::string WebForm::Encode() const {
    std::string out;
    for (const auto& [name, value] : fields_) {
        if (!out.empty()) out += '&';
        AppendEscaped(out, name);
        out += '=';
        AppendEscaped(out, value);
    }
    return out;
}

}  // namespace kv
