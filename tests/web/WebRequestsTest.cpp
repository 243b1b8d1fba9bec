/*
 * Runs WebRequests against a small HTTP server inside the test process, whose routes echo, fail,
 * redirect or send large bodies and a picture. A test starts a request, polls until it is done and
 * then reads status, text, error or image from it. Completions run from Poll, not from the call
 * that starts a request, so the tests that count them poll explicitly. The requests live in state
 * shared by the whole process, which is why the fixture aborts what is left after each test.
 * Refusals and timeouts are tested without that server.
 */
#include "platform/web/WebRequests.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "platform/web/ImageCodec.h"
#include "tests/web/support/HeldPort.h"
#include "tests/support/LocalServer.h"

namespace kv {
namespace {

using test::HeldPort;
using test::LocalServer;
using test::PollUntilDone;

// Sends the request back as JSON, so a test can see what really arrived. Parameters come from the
// query or the form body, already decoded and as strings; a repeated name would keep just its last
// value.
std::string Echo(const httplib::Request& req) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [name, value] : req.params) params[name] = value;
    return nlohmann::json{{"method", req.method},
                          {"body", req.body},
                          {"contentType", req.get_header_value("Content-Type")},
                          {"params", params}}
        .dump();
}

void Routes(httplib::Server& server) {
    server.Post("/echo", [](const auto& req, auto& res) { res.set_content(Echo(req), "application/json"); });
    server.Get("/echo", [](const auto& req, auto& res) { res.set_content(Echo(req), "application/json"); });
    server.Get("/missing", [](const auto&, auto& res) {
        res.status = 404;
        res.set_content("no such page", "text/plain");
    });
    server.Get("/big", [](const auto&, auto& res) { res.set_content(std::string(10000, 'x'), "text/plain"); });
    // The same 10000 bytes as /big, but in ten blocks and without a Content-Length. A client
    // cannot refuse this from the headers and has to count what it receives.
    server.Get("/big-chunked", [](const auto&, auto& res) {
        res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
            const std::string block(1000, 'y');
            for (int i = 0; i < 10; ++i) sink.write(block.data(), block.size());
            sink.done();
            return true;
        });
    });
    server.Get("/to-ftp", [](const auto&, auto& res) { res.set_redirect("ftp://127.0.0.1/a.jpg"); });
    // Redirects to itself without end, so the request finishes only if the client limits the
    // number of redirects.
    server.Get("/loop", [](const auto&, auto& res) { res.set_redirect("/loop"); });
    server.Get("/to-echo", [](const auto&, auto& res) { res.set_redirect("/echo?moved=1"); });
    server.Get("/avatar.jpg", [](const auto&, auto& res) {
        PixelImage image{200, 150, std::vector<std::uint8_t>(200 * 150 * 4, 200)};
        const std::vector<std::uint8_t> jpeg = ImageCodec::EncodeJpeg(image, 80);
        res.set_content(std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
    });
}

class WebRequestsTest : public testing::Test {
protected:
    // Runs before server_ is destroyed, so no transfer outlives the server it talks to or leaks
    // into the next test.
    void TearDown() override { WebRequests::AbortAll(); }
    LocalServer server_{Routes};
};

nlohmann::json Answer(const WebRequest& request) { return nlohmann::json::parse(request.text()); }

TEST_F(WebRequestsTest, FormFieldsArriveDecodedAndInOrder) {
    WebForm form;
    form.AddField("table", "useKarvolin");
    form.AddField("name", "Tom & Jerry = best friends");
    form.AddField("country", "C\xC3\xB4te d'Ivoire \xE6\x97\xA5\xE6\x9C\xAC");
    form.AddField("score", 42);
    auto request = WebRequests::PostForm(server_.Url("/echo"), form);
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->status(), 200);
    const nlohmann::json answer = Answer(*request);
    EXPECT_EQ(answer["method"], "POST");
    EXPECT_EQ(answer["contentType"], "application/x-www-form-urlencoded");
    EXPECT_EQ(answer["params"]["table"], "useKarvolin");
    EXPECT_EQ(answer["params"]["name"], "Tom & Jerry = best friends");
    EXPECT_EQ(answer["params"]["country"], "C\xC3\xB4te d'Ivoire \xE6\x97\xA5\xE6\x9C\xAC");
    EXPECT_EQ(answer["params"]["score"], "42");
    EXPECT_EQ(answer["params"].size(), 4u);
    // The parsed parameters no longer show the order in which fields were sent, so the raw body is
    // checked: rfind with position 0 returns 0 only if the body starts with this text.
    EXPECT_EQ(answer["body"].get<std::string>().rfind("table=useKarvolin&name=", 0), 0u);
}

TEST_F(WebRequestsTest, GetReturnsTextAndStatus) {
    auto request = WebRequests::Get(server_.Url("/echo?limit=30"));
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(Answer(*request)["method"], "GET");
    EXPECT_EQ(Answer(*request)["params"]["limit"], "30");
    // Both accessors give the same body.
    EXPECT_EQ(request->bytes().size(), request->text().size());
}

TEST_F(WebRequestsTest, ErrorStatusFailsButKeepsTheBody) {
    auto request = WebRequests::Get(server_.Url("/missing"));
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 404);
    // An error status is a failure, yet status and body stay readable, so a caller can still show
    // or log what the server said.
    EXPECT_EQ(request->error(), "HTTP 404");
    EXPECT_EQ(request->text(), "no such page");
}

TEST_F(WebRequestsTest, FollowsRedirectsWithinHttp) {
    auto request = WebRequests::Get(server_.Url("/to-echo"));
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(Answer(*request)["params"]["moved"], "1");
}

TEST_F(WebRequestsTest, RefusesRedirectsToOtherSchemesAndEndlessRedirects) {
    for (const char* path : {"/to-ftp", "/loop"}) {
        auto request = WebRequests::Get(server_.Url(path));
        ASSERT_TRUE(PollUntilDone(*request)) << path;
        EXPECT_FALSE(request->succeeded()) << path;
        // The wording is left open; what counts is that each failure has some reason.
        EXPECT_FALSE(request->error().empty()) << path;
    }
}

TEST_F(WebRequestsTest, AnswersOverTheSizeLimitFail) {
    WebOptions options;
    // Both routes send 10000 bytes, well over this limit, and the part kept must not exceed it
    // either.
    options.maxResponseBytes = 4096;
    for (const char* path : {"/big", "/big-chunked"}) {
        WebRequests::Call call;
        call.url = server_.Url(path);
        call.options = options;
        auto request = WebRequests::Start(call);
        ASSERT_TRUE(PollUntilDone(*request)) << path;
        EXPECT_EQ(request->error(), "answer larger than 4096 bytes") << path;
        EXPECT_LE(request->text().size(), 4096u) << path;
    }
}

TEST_F(WebRequestsTest, AnswerAtTheSizeLimitPasses) {
    WebRequests::Call call;
    call.url = server_.Url("/big");
    // The body is exactly this long, so the limit is inclusive: 10000 bytes pass.
    call.options.maxResponseBytes = 10000;
    auto request = WebRequests::Start(call);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->text().size(), 10000u);
}

TEST_F(WebRequestsTest, PictureRequestDecodesTheImage) {
    auto request = WebRequests::GetPicture(server_.Url("/avatar.jpg"));
    ASSERT_TRUE(PollUntilDone(*request));
    ASSERT_TRUE(request->succeeded()) << request->error();
    ASSERT_NE(request->image(), nullptr);
    // The picture arrives at its full 200 by 150; the request does not cut it to avatar size.
    EXPECT_EQ(request->image()->width, 200);
    EXPECT_EQ(request->image()->height, 150);
}

TEST_F(WebRequestsTest, PictureRequestOfTextFails) {
    // The echo answers with status 200 and JSON, so the transfer itself works and the failure
    // comes from decoding.
    auto request = WebRequests::GetPicture(server_.Url("/echo"));
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->image(), nullptr);
    EXPECT_EQ(request->error(), "not a JPEG or PNG picture");
}

TEST_F(WebRequestsTest, CompletionRunsOnceFromPollAndMayStartAnotherRequest) {
    int completions = 0;
    std::shared_ptr<WebRequest> second;
    auto first = WebRequests::Get(server_.Url("/echo"));
    first->OnComplete([&](WebRequest& done) {
        ++completions;
        EXPECT_TRUE(done.isDone());
        // Starting a request here changes the set of requests while completions are being
        // delivered, which must not disturb that delivery.
        second = WebRequests::Get(server_.Url("/echo?n=2"));
    });
    // second stays null until the completion of the first request has run, so it is tested before
    // isDone.
    ASSERT_TRUE(test::PollUntil([&] { return second && second->isDone(); }));
    // These extra polls would push the count past 1 if a finished request were delivered again.
    for (int i = 0; i < 5; ++i) WebRequests::Poll();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(second->succeeded()) << second->error();
    EXPECT_EQ(WebRequests::ActiveCount(), 0u);
}

TEST_F(WebRequestsTest, AbortedRequestRunsNoCompletion) {
    bool completed = false;
    auto request = WebRequests::Get(server_.Url("/echo"));
    request->OnComplete([&](WebRequest&) { completed = true; });
    // Abort takes effect at once: the request is done with the error "aborted", and the polls that
    // follow must not deliver its completion.
    request->Abort();
    for (int i = 0; i < 20; ++i) WebRequests::Poll();
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "aborted");
    EXPECT_FALSE(completed);
    EXPECT_EQ(WebRequests::ActiveCount(), 0u);
}

TEST_F(WebRequestsTest, ShutdownAbortsTransfersAndLaterRequestsStillWork) {
    bool completed = false;
    auto pending = WebRequests::Get(server_.Url("/echo"));
    pending->OnComplete([&](WebRequest&) { completed = true; });
    WebRequests::Shutdown();
    EXPECT_EQ(pending->error(), "aborted");
    // No call is needed to start up again after Shutdown; the next request does it by itself.
    auto later = WebRequests::Get(server_.Url("/echo?after=1"));
    ASSERT_TRUE(PollUntilDone(*later));
    EXPECT_TRUE(later->succeeded()) << later->error();
    // Checked last, because polling for the later request would also deliver a completion left
    // over from the aborted one.
    EXPECT_FALSE(completed);
}

TEST(WebRequestsRefusalTest, OtherSchemesFailAtOnceAndCompleteOnNextPoll) {
    for (const char* url : {"ftp://127.0.0.1/a.jpg", "file:///etc/passwd", "Null", "", "gopher://127.0.0.1/"}) {
        bool completed = false;
        auto request = WebRequests::GetPicture(url);
        // The request is already done here, yet its completion waits for the next Poll. That gives
        // the caller time to attach one after the start call returns.
        request->OnComplete([&](WebRequest&) { completed = true; });
        EXPECT_TRUE(request->isDone()) << url;
        EXPECT_EQ(request->error(), "refused address: only http and https are allowed") << url;
        EXPECT_FALSE(completed) << "completions never run inside the starting call";
        WebRequests::Poll();
        EXPECT_TRUE(completed) << url;
    }
    EXPECT_EQ(WebRequests::ActiveCount(), 0u);
}

TEST(WebRequestsRefusalTest, HeaderWithLineBreakIsRefused) {
    WebRequests::Call call;
    call.url = "http://127.0.0.1:1/";
    // Sent as it is, this one entry would become two header lines. The request is done without a
    // poll, so the refusal does not depend on a connection.
    call.headers = {"Authorization: Bearer x\r\nX-Injected: 1"};
    auto request = WebRequests::Start(call);
    EXPECT_TRUE(request->isDone());
    EXPECT_EQ(request->error(), "refused header: line break in a header");
    // Lets the refused request be delivered now, so that it does not stay in the shared state for
    // the next test.
    WebRequests::Poll();
}

TEST(WebRequestsTimeoutTest, ServerThatNeverAnswersTimesOut) {
    HeldPort silent(true);
    WebRequests::Call call;
    call.url = silent.Url();
    // A short limit keeps the test quick; without an answer, just this timeout can end the
    // request.
    call.options.totalTimeoutMs = 300;
    auto request = WebRequests::Start(call);
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    // Zero means that no HTTP status was received, which sets a transport failure apart from an
    // error answer such as 404.
    EXPECT_EQ(request->status(), 0);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST(WebRequestsTimeoutTest, UnreachableServiceFailsWithTransportError) {
    HeldPort refusing(false);
    auto request = WebRequests::Get(refusing.Url());
    ASSERT_TRUE(PollUntilDone(*request));
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 0);
    // The text comes from the failed connection and may differ between systems, so only its
    // presence is checked.
    EXPECT_FALSE(request->error().empty());
}

}  // namespace
}  // namespace kv
