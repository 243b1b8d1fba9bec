/*
 * Validates request addresses and strips them for logging, both on top of curl's URL parser.
 * ForLog clears the sensitive parts of the parsed address and reassembles the rest, and falls back
 * to plain text cutting when curl cannot parse or rebuild it.
 */
#include "platform/web/WebAddress.h"

#include <curl/curl.h>

#include <memory>

namespace kv {
namespace {
struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

UrlHandle Parse(std::string_view url) {
    UrlHandle handle(curl_url());
    if (!handle) return nullptr;
    // curl needs a terminated string, which a string_view does not promise, hence the copy.
    std::string text(url);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
    return handle;
}

// An absent part and a failed lookup both give an empty string; curl allocates the value, so it is
// released with curl_free.
std::string Part(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, 0) != CURLUE_OK || value == nullptr) return {};
    std::string out(value);
    curl_free(value);
    return out;
}

// Everything from the first '?' or '#' on is dropped, and so is anything up to an '@' before
// the path, so an unparsable address still never leaks a query or credentials.
std::string CutByHand(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    const size_t hostStart = url.find("://");
    const size_t from = hostStart == std::string_view::npos ? 0 : hostStart + 3;
    const size_t at = url.find('@', from);
    const size_t slash = url.find('/', from);
    // An '@' after the first slash belongs to the path and stays. For "u:p@h/x?k" the query goes
    // first, then "u:p@", leaving "h/x".
    if (at != std::string_view::npos && (slash == std::string_view::npos || at < slash))
        return std::string(url.substr(0, from)) + std::string(url.substr(at + 1));
    return std::string(url);
}
}  // namespace

bool WebAddress::IsHttp(std::string_view url) {
    UrlHandle parsed = Parse(url);
    if (!parsed) return false;
    const std::string scheme = Part(parsed.get(), CURLUPART_SCHEME);
    return (scheme == "http" || scheme == "https") && !Part(parsed.get(), CURLUPART_HOST).empty();
}

std::string WebAddress::ForLog(std::string_view url) {
    UrlHandle parsed = Parse(url);
    if (!parsed) return CutByHand(url);
    for (CURLUPart part : {CURLUPART_USER, CURLUPART_PASSWORD, CURLUPART_OPTIONS, CURLUPART_QUERY,
                           CURLUPART_FRAGMENT})
        curl_url_set(parsed.get(), part, nullptr, 0);
    std::string out = Part(parsed.get(), CURLUPART_URL);
    return out.empty() ? CutByHand(url) : out;
}

}  // namespace kv
