/*
 * Runs the toy code client against a local HTTP server and checks both the answer the caller gets
 * and what reached the server. The fixture points the shared config at its server before a test
 * calls StartGame, so a test that wants another server, or none, changes config first. Redeem runs
 * engine frames until the callback fires. Sent counts the requests that arrived, which tells a
 * refusal made in the client from one made by the server.
 */
#include "systems/web/toy_code_request.h"

#include <gtest/gtest.h>

#include "dev_server.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "support/loopback_server.h"
#include "support/self_signed_cert.h"
#include "systems/services_fixture.h"

namespace {

// Given to both the server and the client, so requests are accepted, and searched for in the log
// at teardown.
constexpr const char* kKey = "test-key-7f3a";

struct Reply {
    // Tells "no answer yet" from a refusal, which is done with success false.
    bool done = false;
    bool success = false;
    std::string message;
};

class ToyCodeTest : public quarb_test::ServicesTest {
  protected:
    void SetUp() override {
        ServicesTest::SetUp();
        quarb_dev::DevServerConfig dev;
        dev.apiKey = kKey;
        dev.codes = quarb_dev::DefaultCodes();
        // The default version 1.0.0 passes this; the 0.1.0 sent by one case falls below it and
        // gets the "updating" reply.
        dev.minimumVersion = "0.9";
        server_ = std::make_unique<quarb_dev::DevServer>(dev);
        ASSERT_GT(server_->Start(), 0);
        config.serverHost = server_->baseUrl();
        config.apiKey = kKey;
        config.serverTimeoutSeconds = 2.0f;
        // Capture spans the whole test, StartGame included, so the key check in TearDown covers
        // all of it.
        engine::Log::StartCapture();
    }
    void TearDown() override {
        EXPECT_FALSE(engine::Log::CapturedContains(kKey)) << "the key is never logged";
        engine::Log::StopCapture();
        // The client's connections close with the engine; the server then stops at once.
        ServicesTest::TearDown();
        server_.reset();
    }
    // Redeems and waits for the answer.
    Reply Redeem(const std::string& code, const std::string& version = "1.0.0") {
        // Shared with the callback, so an answer that comes after the wait has given up still
        // writes to live memory.
        auto reply = std::make_shared<Reply>();
        ToyCodeRequest::RedeemCodeRequest(code, "Android", version, [reply](bool ok, const std::string& m) {
            EXPECT_FALSE(reply->done) << "one answer per request";
            *reply = {true, ok, m};
        });
        EXPECT_TRUE(quarb_test::RunFramesUntil(eng(), [&] { return reply->done; }));
        // Without an answer this is the default Reply, and the expectation above has already
        // failed the test.
        return *reply;
    }
    size_t Sent() const { return server_->received().size(); }

    std::unique_ptr<quarb_dev::DevServer> server_;
};

TEST_F(ToyCodeTest, ACodeIsSentUpperCaseOnceAndKept) {
    StartGame();
    auto r = Redeem("  spooky1 ");
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.message, "welcome");
    ASSERT_EQ(Sent(), 1u);
    auto sent = server_->received()[0];
    EXPECT_EQ(sent.method, "PATCH");
    EXPECT_EQ(sent.path, "/Quarb/redeem/SPOOKY1");
    EXPECT_EQ(sent.headers["Content-Type"], "application/json");
    EXPECT_EQ(sent.headers["Accept"], "application/json");
    EXPECT_EQ(sent.headers["X-Api-key"], kKey);
    EXPECT_EQ(sent.body, R"({"uid":"SPOOKY1","platform":"Android","version":"1.0.0"})");
    // The record is the body that was sent, wrapped in a list under "codes".
    EXPECT_EQ(Stored("redeemedCodes"),
              R"({"codes":[{"uid":"SPOOKY1","platform":"Android","version":"1.0.0"}]})");

    // Typed again in another case: refused here, never sent.
    auto again = Redeem("Spooky1");
    EXPECT_FALSE(again.success);
    // Messages name the code in its trimmed, upper-case form, and the trailing space is part of
    // the text.
    EXPECT_EQ(again.message, "You have already redeemed: SPOOKY1 ");
    EXPECT_EQ(Sent(), 1u);

    // The record survives a restart.
    Boot();
    StartGame();
    EXPECT_FALSE(ToyCodeRequest::CanRedeem("SPOOKY1"));
}

TEST_F(ToyCodeTest, RefusalsAndUnknownRewardsAreNotKept) {
    StartGame();
    struct Case {
        const char* code;
        const char* version;
        const char* containing;
    } cases[] = {
        {"nosuchcode", "1.0.0", "unknown code"},
        // The server pays a reward this build does not know.
        {"noreward", "1.0.0", "no-such-reward"},
        {"goldtool", "0.1.0", "updating"},
    };
    for (auto& c : cases) {
        auto r = Redeem(c.code, c.version);
        EXPECT_FALSE(r.success) << c.code;
        EXPECT_NE(r.message.find(c.containing), std::string::npos) << c.code << ": " << r.message;
    }
    // Holds for the "noreward" row too: a code is recorded only once its reward is found, not when
    // the server accepts it.
    EXPECT_FALSE(HasStored("redeemedCodes"));
    EXPECT_TRUE(engine::Log::CapturedContains("is not in the rewards database"));
    // A refused code may be tried again.
    EXPECT_TRUE(Redeem("goldtool").success);
}

TEST_F(ToyCodeTest, WhatCannotBeACodeIsNeverSent) {
    StartGame();
    // Some of these would change the URL if put in the path: "../x" climbs, "a?b" starts a query,
    // "%41" decodes to "A". The last one is built with its length, since a plain literal would end
    // at the null byte.
    const std::vector<std::string> codes = {"../x",
                                            "a?b",
                                            "a b",
                                            "%41",
                                            "",
                                            "   ",
                                            "sp\xC3\xB6oky",
                                            std::string(40, 'A'),
                                            std::string("a\0b", 3)};
    for (const auto& code : codes) {
        auto r = Redeem(code);
        EXPECT_FALSE(r.success) << code;
        // Here the code is echoed as typed, neither trimmed nor upper-cased.
        EXPECT_EQ(r.message, "Invalid code: " + code + " ");
    }
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(ToyCodeTest, ACodeAlreadyOnItsWayIsNotSentTwice) {
    StartGame();
    Reply first, second;
    ToyCodeRequest::RedeemCodeRequest("frostbite", "Android", "1.0.0", [&](bool ok, const std::string& m) {
        first = {true, ok, m};
    });
    ToyCodeRequest::RedeemCodeRequest("FROSTBITE", "Android", "1.0.0", [&](bool ok, const std::string& m) {
        second = {true, ok, m};
    });
    // Read before any frame has run, so the refusal comes from inside the second call. The two
    // spellings differ in case and still count as one code.
    EXPECT_TRUE(second.done);
    EXPECT_EQ(second.message, "Already redeeming: FROSTBITE ");
    ASSERT_TRUE(quarb_test::RunFramesUntil(eng(), [&] { return first.done; }));
    EXPECT_TRUE(first.success);
    EXPECT_EQ(Sent(), 1u);
}

TEST_F(ToyCodeTest, NoServerSetIsARefusalHere) {
    // Must come before StartGame, as in the other tests that change the host.
    config.serverHost.clear();
    StartGame();
    auto r = Redeem("spooky1");
    EXPECT_EQ(r.message, "ServerConfig is null: SPOOKY1 ");
    EXPECT_EQ(Sent(), 0u);
}

TEST_F(ToyCodeTest, TheRewardIdIsReadWithoutSurroundingSpace) {
    // Stands in for the fixture's server to control the exact bytes of the reply: a leading space
    // and a trailing newline.
    quarb_test::LoopbackServer<> plain;
    plain.server().Patch(R"(/Quarb/redeem/(.+))", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(" GoldenTool\n", "text/plain");
    });
    ASSERT_GT(plain.Start(), 0);
    config.serverHost = plain.url("");
    StartGame();
    auto r = Redeem("shiny");
    EXPECT_TRUE(r.success);
    EXPECT_EQ(r.message, "GoldenTool");
    EXPECT_FALSE(ToyCodeRequest::CanRedeem("SHINY"));
}

TEST_F(ToyCodeTest, AServerWhoseCertificateIsNotTrustedIsRefused) {
    quarb_test::SelfSignedCert cert;
    ASSERT_TRUE(quarb_test::MakeSelfSignedCert(dir_.path(), cert));
    quarb_test::LoopbackServer<httplib::SSLServer> tls(cert.certFile.c_str(), cert.keyFile.c_str());
    // Set only if a request gets past the TLS handshake, so it shows that the code never left the
    // client.
    bool reached = false;
    tls.server().Patch(R"(/Quarb/redeem/(.+))", [&](const httplib::Request&, httplib::Response& res) {
        reached = true;
        res.set_content("welcome", "text/plain");
    });
    ASSERT_GT(tls.Start(), 0);
    config.serverHost = tls.url("", "https");
    StartGame();
    auto r = Redeem("spooky1");
    EXPECT_FALSE(r.success);
    EXPECT_FALSE(reached);
    // A failed connection records nothing, so the code can still be redeemed later.
    EXPECT_TRUE(ToyCodeRequest::CanRedeem("SPOOKY1"));
}

}  // namespace
