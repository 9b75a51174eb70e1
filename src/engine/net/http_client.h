#pragma once
// HTTP requests polled by the frame loop (libcurl's multi interface). A request is an async
// operation: routines co_await it, and its reply (a transport error, or a status and a body)
// is filled in on the main thread in a later frame, never inside Send.
//
// Safe by default: TLS certificates and host names are verified, plain http goes to loopback
// hosts only, redirects are not followed, each exchange has time limits, and request and reply
// bodies are limited to 64 KiB. Requests still running when the game quits are aborted.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/result.h"
#include "engine/core/subsystem.h"

namespace engine {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    float connectTimeoutSeconds = 5.0f;
    float timeoutSeconds = 10.0f;  // the whole exchange
    // Trust this CA file instead of the system's (tests).
    std::string caFile;
};

// `error` (of the base) is set on a transport error: the request could not be made, the
// connection failed or timed out, TLS failed, the reply was too large, or it was aborted.
struct HttpReply : AsyncOperationState {
    long status = 0;  // 0 without a reply
    std::string body;

    bool transportError() const { return !error.empty(); }
};
using HttpOperation = std::shared_ptr<HttpReply>;

class HttpClient final : public Subsystem {
  public:
    static constexpr std::size_t maxBodyBytes = 64 * 1024;

    HttpClient();
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The current engine's client, made on first use.
    static HttpClient& Get();
    static HttpClient* Find();
    // Starts a request on the current engine's client.
    static HttpOperation Send(HttpRequest request);

    // Whether a URL may be requested: http or https with a host; plain http only to
    // "localhost", 127.0.0.0/8 or [::1].
    static Status CheckUrl(const std::string& url);

    HttpOperation Start(HttpRequest request);
    // Moves every transfer on and completes the finished ones. Called once per frame.
    void Poll();
    // Completes every request still running with `reason` as its error.
    void AbortAll(const std::string& reason);
    std::size_t inFlight() const;

    const char* name() const override { return "HttpClient"; }
    void PollInput() override { Poll(); }
    void ApplicationQuit() override;

  private:
    struct Transfer;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
