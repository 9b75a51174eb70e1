#pragma once
// The game server for development and tests, on cpp-httplib: the clock and one-time toy codes.
//
//   GET   /Quarb/serverTime.php   200, the time now in ISO-8601 UTC ("2024-10-31T18:05:09Z")
//   PATCH /Quarb/redeem/{code}    with "X-Api-key" and the body {"uid","platform","version"}:
//                                 200 and the reward id, once per code; 404 for a code that is
//                                 unknown or already used; 426 "updating" for a version below
//                                 the minimum; 401 for a wrong key; 400 for a bad body
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace quarb_dev {

struct DevServerConfig {
    std::string apiKey;
    // Code (upper case) to reward id.
    std::map<std::string, std::string> codes;
    // Clients whose version is below this one are told to update; empty: none are.
    std::string minimumVersion;
};

// The codes a fresh dev server knows.
std::map<std::string, std::string> DefaultCodes();
// Reads {"CODE": "rewardId", ...}; an error text on failure.
std::string ReadCodesFile(const std::string& path, std::map<std::string, std::string>& codes);
// Compares dotted version numbers ("1.10.0" > "1.9").
int CompareVersions(const std::string& a, const std::string& b);

class DevServer {
  public:
    // A request as it arrived, for tests.
    struct Received {
        std::string method;
        std::string path;
        std::map<std::string, std::string> headers;
        std::string body;
    };

    explicit DevServer(DevServerConfig config);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds (port 0: any free port) and serves on a thread. Returns the port, or -1.
    int Start(const std::string& host = "127.0.0.1", int port = 0);
    void Stop();
    int port() const { return port_; }
    std::string baseUrl() const;

    std::vector<Received> received() const;
    std::set<std::string> usedCodes() const;

  private:
    void Route();
    void Keep(const Received& r);

    DevServerConfig config_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::string host_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::set<std::string> used_;
    std::vector<Received> received_;
};

}  // namespace quarb_dev
