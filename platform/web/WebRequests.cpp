/*
 * Drives HTTP transfers on one curl multi handle without blocking the caller. Start either refuses
 * a call and puts an already done request on the finished list, or hands a WebTransfer to curl and
 * to the active list. Poll lets curl move data, turns ended transfers into results, sends pictures
 * through the decoding list and last runs the completions of the finished list. One State, created
 * on first use, holds these lists without a lock, so the calls belong on one thread.
 */
#include "platform/web/WebRequests.h"

#include <curl/curl.h>

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/web/PictureDecoder.h"
#include "platform/web/WebAddress.h"

namespace kv {

// One transfer in flight: the easy handle and everything it points at while curl works.
struct WebTransfer {
    std::shared_ptr<WebRequest> request;
    WebRequests::Answer answer = WebRequests::Answer::Text;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};

    // The easy handle goes first because it still points at the header list. Both may be null
    // here, as for a refused call.
    ~WebTransfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t WriteBody(char* data, size_t size, size_t count, void* user);
    std::string TransportError(CURLcode code) const;
    // False when the answer still has to be decoded as a picture.
    bool Finish(CURLcode code, PictureDecoder& pictures, PictureDecoder::Ticket* ticket);
    static void FinishPicture(WebRequest& request, PictureDecoder::Result result);
    // The constructor of WebRequest is private and open to this struct as a friend;
    // std::make_shared could not reach it.
    static std::shared_ptr<WebRequest> NewRequest(std::string url) {
        return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
    }
    static void MarkDone(WebRequest& request, std::string error) {
        request.done_ = true;
        request.error_ = std::move(error);
    }
    // Moves the completion out first so it runs once and frees what it holds.
    static void Complete(WebRequest& request) {
        // A moved-from std::function has an unspecified value, so the member is also set to null.
        WebRequest::Completion completion = std::move(request.completion_);
        request.completion_ = nullptr;
        if (completion) completion(request);
    }
    static void Forget(WebRequest& request) { request.completion_ = nullptr; }
};

namespace {
constexpr const char* kAllowedProtocols = "http,https";
constexpr const char* kUserAgent = "Karvolin/0.1";

struct State {
    CURLM* multi = nullptr;
    // Held by pointer because curl keeps the raw address of each WebTransfer; growth of the vector
    // must not move the object itself.
    std::vector<std::unique_ptr<WebTransfer>> active;
    // Done requests whose completions wait for the next Poll.
    std::vector<std::shared_ptr<WebRequest>> finished;
    // Downloaded pictures being decoded off the frame loop.
    std::vector<std::pair<std::shared_ptr<WebRequest>, PictureDecoder::Ticket>> decoding;
    PictureDecoder pictures;
    WebOptions defaults;
    // True while Poll runs, so a completion that calls Poll returns at once instead of running it
    // nested.
    bool polling = false;

    State() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi = curl_multi_init();
    }
    ~State() {
        // Easy handles must leave the multi handle before they are cleaned up, and both must be
        // gone before the global cleanup.
        for (auto& transfer : active) curl_multi_remove_handle(multi, transfer->easy);
        active.clear();
        curl_multi_cleanup(multi);
        curl_global_cleanup();
    }
};

State& Web() {
    static State state;
    return state;
}

// A line break inside a value would end the header early and start another one.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

std::string RefusalOf(const WebRequests::Call& call) {
    if (!WebAddress::IsHttp(call.url)) return "refused address: only http and https are allowed";
    if (HasLineBreak(call.contentType) || std::any_of(call.headers.begin(), call.headers.end(), HasLineBreak))
        return "refused header: line break in a header";
    return {};
}

curl_slist* HeaderList(const WebRequests::Call& call) {
    // No "Expect: 100-continue" round trip before a body.
    curl_slist* list = curl_slist_append(nullptr, "Expect:");
    if (!call.contentType.empty()) list = curl_slist_append(list, ("Content-Type: " + call.contentType).c_str());
    for (const std::string& line : call.headers) list = curl_slist_append(list, line.c_str());
    return list;
}

// Curl copies the URL and the other plain strings, but not the header list, the error buffer or
// the transfer pointer. Those live in the WebTransfer, which therefore has to outlast the easy
// handle.
void Configure(WebTransfer& transfer, const WebRequests::Call& call) {
    CURL* easy = transfer.easy;
    const WebOptions& limits = call.options;
    curl_easy_setopt(easy, CURLOPT_URL, call.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, kAllowedProtocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols);
    // With maxRedirects at 0 or below nothing is followed: a 302 comes back as the answer itself
    // and, being below 400, is no error.
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxResponseBytes));
    // Keeps curl from using signals for time-outs, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, kUserAgent);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    // Lets Poll get from the easy handle in a curl message back to its transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    transfer.headers = HeaderList(call);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headers);
    if (call.method == WebRequests::Method::Post) {
        // The size must be set before the copy: COPYPOSTFIELDS copies at once and would otherwise
        // stop at the first zero byte. A copy is needed because the call is gone when Start
        // returns.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(call.body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, call.body.c_str());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
}

// Detaches the handle from curl, then destroys the transfer, so the pointer is dead afterwards. A
// shared request lives on with its other holders.
void RemoveTransfer(State& web, WebTransfer* transfer) {
    curl_multi_remove_handle(web.multi, transfer->easy);
    std::erase_if(web.active, [transfer](const auto& t) { return t.get() == transfer; });
}

}  // namespace

size_t WebTransfer::WriteBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<WebTransfer*>(user);
    std::string& body = transfer->request->body_;
    const size_t bytes = size * count;
    // Counts what really arrives, since a server need not announce a length. With a limit of
    // 2097152, a body of 2097000 bytes and a chunk of 200 gives 2097200, so the whole chunk is
    // dropped.
    if (body.size() + bytes > transfer->maxBytes) {
        transfer->tooLarge = true;
        return 0;  // curl stops the transfer with a write error
    }
    body.append(data, bytes);
    return bytes;
}

std::string WebTransfer::TransportError(CURLcode code) const {
    // Asks the flag first: a stop by WriteBody reaches this point as a general write error, which
    // would hide the real reason.
    if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return "answer larger than " + std::to_string(maxBytes) + " bytes";
    return errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
}

// Reads the status even after a transport error, as headers may have arrived before the failure.
// For a picture that downloaded well it fills the ticket and leaves the request not done;
// FinishPicture completes it later.
bool WebTransfer::Finish(CURLcode code, PictureDecoder& pictures, PictureDecoder::Ticket* ticket) {
    WebRequest& done = *request;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &done.status_);
    std::string error;
    if (code != CURLE_OK) {
        error = TransportError(code);
    } else if (done.status_ >= 400) {
        error = "HTTP " + std::to_string(done.status_);
    } else if (answer == WebRequests::Answer::Picture) {
        *ticket = pictures.Submit(done.body_);
        return false;
    }
    MarkDone(done, std::move(error));
    return true;
}

void WebTransfer::FinishPicture(WebRequest& request, PictureDecoder::Result result) {
    // Any player can point an avatar at any address, so a refused picture is worth a line.
    if (!result.error.empty())
        Debug::Log("Picture " + WebAddress::ForLog(request.url()) + " not shown: " + result.error);
    request.image_ = std::move(result.image);
    MarkDone(request, std::move(result.error));
}

std::shared_ptr<WebRequest> WebRequests::Start(Call call) {
    State& web = Web();
    std::shared_ptr<WebRequest> request = WebTransfer::NewRequest(call.url);
    // Checked before a handle is made, so a refused call never reaches curl.
    std::string refusal = RefusalOf(call);
    auto transfer = std::make_unique<WebTransfer>();
    transfer->request = request;
    transfer->answer = call.answer;
    transfer->maxBytes = call.options.maxResponseBytes;
    transfer->easy = refusal.empty() ? curl_easy_init() : nullptr;
    if (refusal.empty() && (transfer->easy == nullptr || web.multi == nullptr)) refusal = "HTTP client unavailable";
    if (!refusal.empty()) {
        WebTransfer::MarkDone(*request, std::move(refusal));
        // Goes through the finished list so that a completion set after Start returns still runs,
        // in the next Poll.
        web.finished.push_back(request);
        return request;
    }
    Configure(*transfer, call);
    curl_multi_add_handle(web.multi, transfer->easy);
    web.active.push_back(std::move(transfer));
    return request;
}

std::shared_ptr<WebRequest> WebRequests::Get(std::string url) {
    Call call;
    call.url = std::move(url);
    return Start(std::move(call));
}

std::shared_ptr<WebRequest> WebRequests::GetPicture(std::string url) {
    Call call;
    call.url = std::move(url);
    call.answer = Answer::Picture;
    return Start(std::move(call));
}

std::shared_ptr<WebRequest> WebRequests::PostForm(std::string url, const WebForm& form) {
    Call call;
    call.method = Method::Post;
    call.url = std::move(url);
    call.body = form.Encode();
    call.contentType = "application/x-www-form-urlencoded";
    return Start(std::move(call));
}

void WebRequests::Poll() {
    State& web = Web();
    // Also leaves early when nothing is in flight, decoding or waiting, which keeps an idle frame
    // cheap.
    if (web.polling || (web.active.empty() && web.finished.empty() && web.decoding.empty())) return;
    web.polling = true;
    if (!web.active.empty()) {
        int running = 0;
        curl_multi_perform(web.multi, &running);
        int left = 0;
        // One perform may end several transfers, so the queue is read until it is empty.
        while (CURLMsg* message = curl_multi_info_read(web.multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            WebTransfer* transfer = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // Copied out now because the message is no longer valid once its handle is removed.
            const CURLcode code = message->data.result;
            PictureDecoder::Ticket ticket = 0;
            if (transfer->Finish(code, web.pictures, &ticket))
                web.finished.push_back(transfer->request);
            else
                web.decoding.emplace_back(transfer->request, ticket);
            RemoveTransfer(web, transfer);
        }
    }
    // Take returning false keeps the entry for a later Poll. Pictures submitted just above are
    // asked for in this same pass.
    std::erase_if(web.decoding, [&web](const auto& entry) {
        PictureDecoder::Result result;
        if (!web.pictures.Take(entry.second, &result)) return false;
        WebTransfer::FinishPicture(*entry.first, std::move(result));
        web.finished.push_back(entry.first);
        return true;
    });
    // Completions may start new requests; those wait for the next Poll.
    std::vector<std::shared_ptr<WebRequest>> ready;
    // Taking the list away first lets completions add refused requests to web.finished without
    // disturbing the loop. The local pointers also keep each request alive during its completion.
    ready.swap(web.finished);
    for (const auto& request : ready) WebTransfer::Complete(*request);
    web.polling = false;
}

// Done requests whose completions still wait are not counted.
size_t WebRequests::ActiveCount() { return Web().active.size() + Web().decoding.size(); }

void WebRequests::Abort(WebRequest& request) {
    State& web = Web();
    // Comes before the done check, so aborting a finished request still cancels a waiting
    // completion while its result stays as it was.
    WebTransfer::Forget(request);
    if (request.isDone()) return;
    auto found = std::find_if(web.active.begin(), web.active.end(),
                              [&request](const auto& t) { return t->request.get() == &request; });
    WebTransfer::MarkDone(request, "aborted");
    if (found != web.active.end()) RemoveTransfer(web, found->get());
    std::erase_if(web.decoding, [&web, &request](const auto& entry) {
        if (entry.first.get() != &request) return false;
        // The decoder is told as well, since dropping the entry loses the only ticket kept here.
        web.pictures.Cancel(entry.second);
        return true;
    });
}

void WebRequests::AbortAll() {
    State& web = Web();
    while (!web.active.empty()) Abort(*web.active.back()->request);
    while (!web.decoding.empty()) Abort(*web.decoding.back().first);
    // Callers may still hold these requests, so their completions are cleared and whatever those
    // captured is released.
    for (const auto& request : web.finished) WebTransfer::Forget(*request);
    web.finished.clear();
}

void WebRequests::Shutdown() {
    State& web = Web();
    AbortAll();
    // The multi handle owns the connection pool, so replacing it closes the idle connections.
    // AbortAll has to run first because the easy handles must be detached by then.
    curl_multi_cleanup(web.multi);
    web.multi = curl_multi_init();
}

WebOptions WebRequests::Defaults() { return Web().defaults; }
// Reaches only calls built afterwards: each Call takes its own copy of the defaults when it is
// created.
void WebRequests::SetDefaults(const WebOptions& options) { Web().defaults = options; }

}  // namespace kv
