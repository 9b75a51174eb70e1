#pragma once
// A cpp-httplib server on 127.0.0.1 for one test, on any free port, with a thread serving it,
// and a helper that runs frames until an HTTP request has its reply.
#include <httplib.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/net/http_client.h"

namespace quarb_test {

template <class ServerT = httplib::Server>
class LoopbackServer {
  public:
    template <class... A>
    explicit LoopbackServer(A&&... a) : server_(std::forward<A>(a)...) {
        // One request per connection, so that stopping never waits out a client's idle
        // keep-alive connection.
        server_.set_keep_alive_max_count(1);
    }
    ~LoopbackServer() { Stop(); }

    ServerT& server() { return server_; }

    // Routes must be set first. Bound and listening when it returns.
    int Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ > 0) thread_ = std::thread([this] { server_.listen_after_bind(); });
        return port_;
    }
    void Stop() {
        // A stop before the thread has started listening would be lost.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (thread_.joinable() && !server_.is_running() && std::chrono::steady_clock::now() < end)
            std::this_thread::yield();
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    ServerT server_;
    std::thread thread_;
    int port_ = -1;
};

// Runs frames until `done()` holds or `limit` of real time has passed; true when it held.
template <class Pred>
bool RunFramesUntil(engine::Engine& e, Pred done,
                    std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        e.RunFrame();
        // Waiting for the other end of a socket, not for game time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

inline bool RunUntilReplied(engine::Engine& e, const engine::HttpOperation& op,
                            std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return RunFramesUntil(
        e, [&] { return op->isDone; }, limit);
}

}  // namespace quarb_test
