/*
 * Drives the engine's HTTP client against a real server on the loopback interface, so requests
 * cross an actual socket. The fixture registers its routes and starts the server before the test
 * body; a test then sends a request, gets an operation handle back at once, and pumps engine
 * frames until that handle is done before it reads status, body or error. Failures of transport
 * are told apart from HTTP error statuses throughout. URL rules are tested on their own, without
 * engine or server, and the TLS test starts a second server with its own certificate.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/engine_fixture.h"
#include "support/loopback_server.h"
#include "support/self_signed_cert.h"

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using quarb_test::LoopbackServer;
using quarb_test::RunUntilReplied;

class HttpClientTest : public quarb_test::EngineTest {
  protected:
    // The engine comes up first, then the routes are registered, and the server starts last, so no
    // request can arrive before its handler exists. A start that yields no positive port ends the
    // setup.
    void SetUp() override {
        EngineTest::SetUp();
        auto& s = server_.server();
        s.Get("/time", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("2024-10-31T18:05:09Z", "text/plain");
        });
        s.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        // Echoes method, two headers and body joined by "|" in a fixed order, so one string
        // comparison covers all that the client put on the wire.
        s.Patch("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.method + "|" + req.get_header_value("X-Api-key") + "|" +
                                req.get_header_value("Content-Type") + "|" + req.body,
                            "text/plain");
        });
        // Half a second is longer than the 0.1 s timeout used below and leaves the request still
        // running after a few frames. Shortening it would make both of those tests depend on luck.
        s.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            res.set_content("late", "text/plain");
        });
        // One byte over the limit; "/exact" below sits right on it. Together they pin the
        // boundary: the full limit is accepted, one more byte is an error.
        s.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::maxBodyBytes + 1, 'x'), "text/plain");
        });
        s.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(HttpClient::maxBodyBytes, 'x'), "text/plain");
        });
        s.Get("/redirect",
              [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/time"); });
        ASSERT_GT(server_.Start(), 0);
    }

    // Returns before any reply: the caller has to run frames until the operation is done. The long
    // default timeout keeps a slow machine from turning an ordinary request into a timeout.
    engine::HttpOperation Get(const std::string& path, float timeout = 10.0f) {
        HttpRequest r;
        r.url = server_.url(path);
        r.timeoutSeconds = timeout;
        return HttpClient::Send(r);
    }

    LoopbackServer<> server_;
};

TEST_F(HttpClientTest, RepliesCarryStatusAndBody) {
    // Sizes are those of the bodies set in SetUp: the time string has 20 characters, "not here"
    // has 8. A 404 counts as a reply with a status, not as a transport error.
    struct Case {
        const char* path;
        long status;
        size_t bodySize;
    } cases[] = {
        {"/time", 200, 20},
        {"/missing", 404, 8},
        {"/exact", 200, HttpClient::maxBodyBytes},
        // Redirects are not followed: the caller sees the redirect itself.
        {"/redirect", 302, 0},
    };
    for (auto& c : cases) {
        auto op = Get(c.path);
        ASSERT_TRUE(RunUntilReplied(eng(), op)) << c.path;
        EXPECT_FALSE(op->transportError()) << c.path << ": " << op->error;
        EXPECT_EQ(op->status, c.status) << c.path;
        EXPECT_EQ(op->body.size(), c.bodySize) << c.path;
    }
}

TEST_F(HttpClientTest, SendsMethodHeadersAndBody) {
    HttpRequest r;
    r.method = "PATCH";
    r.url = server_.url("/echo");
    r.headers = {{"Content-Type", "application/json"}, {"X-Api-key", "k3y"}};
    r.body = R"({"uid":"A"})";
    auto op = HttpClient::Send(r);
    ASSERT_TRUE(RunUntilReplied(eng(), op));
    EXPECT_EQ(op->status, 200);
    EXPECT_EQ(op->body, R"(PATCH|k3y|application/json|{"uid":"A"})");
}

TEST_F(HttpClientTest, ReplyComesInALaterFrameNeverInsideSend) {
    // The scheme is refused without any network traffic, yet even this failure must wait for a
    // frame. Callers can thus store the handle before anything completes.
    auto refused = HttpClient::Send({.url = "ftp://127.0.0.1/x"});
    auto ok = Get("/time");
    EXPECT_FALSE(refused->isDone);
    EXPECT_FALSE(ok->isDone);
    // One frame is enough for the refused request; the real one depends on the server and is
    // pumped separately.
    Frames(1);
    EXPECT_TRUE(refused->isDone);
    EXPECT_TRUE(refused->transportError());
    ASSERT_TRUE(RunUntilReplied(eng(), ok));
}

TEST_F(HttpClientTest, TransportErrors) {
    // Nothing listens on a port that was just given back.
    LoopbackServer<> gone;
    // Starting and stopping yields a port number that was free a moment ago, so connecting to it
    // is refused.
    const int port = gone.Start();
    gone.Stop();
    auto refused = HttpClient::Send({.url = "http://127.0.0.1:" + std::to_string(port) + "/"});
    auto slow = Get("/slow", 0.1f);
    auto big = Get("/big");
    HttpRequest hugeRequest;
    hugeRequest.method = "PATCH";
    hugeRequest.url = server_.url("/echo");
    // The limit holds for request bodies too, so this fails although the route exists and would
    // echo it.
    hugeRequest.body.assign(HttpClient::maxBodyBytes + 1, 'x');
    auto huge = HttpClient::Send(hugeRequest);
    // All four are sent before the first wait, so they may finish in any order; an operation that
    // is already done must still pass the wait.
    for (auto* op : {&refused, &slow, &big, &huge}) {
        ASSERT_TRUE(RunUntilReplied(eng(), *op));
        EXPECT_TRUE((*op)->transportError());
        // Status stays 0 when no usable reply was received, even for "/big", where the server did
        // answer.
        EXPECT_EQ((*op)->status, 0);
    }
    EXPECT_NE(big->error.find("64 KiB"), std::string::npos) << big->error;
    EXPECT_NE(huge->error.find("64 KiB"), std::string::npos) << huge->error;
}

TEST(HttpClientUrl, PlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"http://127.0.0.1:8642/Quarb/serverTime.php", true},
        {"http://127.8.9.10/", true},
        {"http://localhost/", true},
        {"http://LOCALHOST/", true},
        {"http://[::1]:80/", true},
        {"https://quarb.example/Quarb/redeem/A", true},
        {"http://quarb.example/Quarb/redeem/A", false},
        {"http://128.0.0.1/", false},
        {"http://127.0.0.1.example/", false},
        {"ftp://127.0.0.1/", false},
        {"file:///etc/passwd", false},
        {"Quarb/serverTime.php", false},
        {"", false},
    };
    for (auto& c : cases)
        EXPECT_EQ(HttpClient::CheckUrl(c.url).ok(), c.allowed) << c.url;
}

TEST_F(HttpClientTest, TlsCertificatesAreVerified) {
    quarb_test::TempDir dir;
    quarb_test::SelfSignedCert cert;
    ASSERT_TRUE(quarb_test::MakeSelfSignedCert(dir.path(), cert));
    LoopbackServer<httplib::SSLServer> tls(cert.certFile.c_str(), cert.keyFile.c_str());
    tls.server().Get("/time", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("2024-10-31T18:05:09Z", "text/plain");
    });
    ASSERT_GT(tls.Start(), 0);

    auto untrusted = HttpClient::Send({.url = tls.url("/time", "https")});
    ASSERT_TRUE(RunUntilReplied(eng(), untrusted));
    EXPECT_TRUE(untrusted->transportError());
    EXPECT_EQ(untrusted->body, "");

    // The same server is reached once its certificate is trusted: the refusal was the check.
    HttpRequest trusted{.url = tls.url("/time", "https")};
    // A self-signed certificate is its own issuer, so naming it as the CA file is enough to
    // complete the chain.
    trusted.caFile = cert.certFile.string();
    auto ok = HttpClient::Send(trusted);
    ASSERT_TRUE(RunUntilReplied(eng(), ok));
    EXPECT_EQ(ok->status, 200) << ok->error;
}

TEST_F(HttpClientTest, QuitAbortsWhatIsStillRunning) {
    auto slow = Get("/slow");
    // Two frames pass well within the handler's half second, so the request is still open when the
    // engine quits.
    Frames(2);
    ASSERT_FALSE(slow->isDone);
    eng().Quit();
    // No frame runs after Quit, so Quit itself has to finish the operation; code waiting on the
    // handle would otherwise never see it done.
    EXPECT_TRUE(slow->isDone);
    EXPECT_NE(slow->error.find("aborted"), std::string::npos);
    EXPECT_EQ(HttpClient::Get().inFlight(), 0u);
}

}  // namespace
