/*
 * Runs a small HTTP server that tells the time and redeems one-time codes, and records the
 * requests its handlers receive. The constructor registers the handlers, Start binds the port and
 * listens on a separate thread, and Stop ends that thread. Handlers run on the server's threads
 * while the owner reads the results, so the record of requests and the set of used codes are
 * shared under one mutex.
 */
#include "dev_server.h"

#include <httplib.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/date_time.h"

namespace quarb_dev {

namespace {

// Takes the leading digits of each dotted part: "1.10b" gives {1, 10}, and a part without leading
// digits gives 0. An empty string gives no parts.
std::vector<long> VersionParts(const std::string& v) {
    std::vector<long> parts;
    std::stringstream ss(v);
    std::string item;
    while (std::getline(ss, item, '.')) {
        long n = 0;
        for (char c : item) {
            // The cast is needed because isdigit is undefined for negative char values.
            if (!std::isdigit(static_cast<unsigned char>(c))) break;
            n = n * 10 + (c - '0');
        }
        parts.push_back(n);
    }
    return parts;
}

std::string Upper(std::string s) {
    for (auto& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::map<std::string, std::string> DefaultCodes() {
    return {{"SPOOKY1", "welcome"},      {"GOLDTOOL", "goldentool"}, {"FROSTBITE", "frostbite"},
            {"COINS500", "coinpack500"}, {"MYSTERY1", "mysterybox"}, {"NOREWARD", "no-such-reward"}};
}

// An empty return value means success, and only then should codes be used. A file that cannot be
// read or is not a JSON object leaves codes as it was.
std::string ReadCodesFile(const std::string& path, std::map<std::string, std::string>& codes) {
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    // With false as the third argument a syntax error gives a discarded value instead of an
    // exception.
    auto j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return path + ": expected an object of code to reward id";
    codes.clear();
    for (auto& [code, reward] : j.items()) {
        if (!reward.is_string()) return path + ": the reward of \"" + code + "\" is not a string";
        // Codes that differ only in case become one entry, and the later one wins.
        codes[Upper(code)] = reward.get<std::string>();
    }
    return {};
}

// Missing parts count as 0, so "1.2" equals "1.2.0". Parts compare as numbers: "1.9" against
// "1.10.0" becomes {1, 9, 0} against {1, 10, 0} and gives -1.
int CompareVersions(const std::string& a, const std::string& b) {
    auto pa = VersionParts(a), pb = VersionParts(b);
    const size_t n = std::max(pa.size(), pb.size());
    pa.resize(n, 0);
    pb.resize(n, 0);
    for (size_t i = 0; i < n; ++i)
        if (pa[i] != pb[i]) return pa[i] < pb[i] ? -1 : 1;
    return 0;
}

DevServer::DevServer(DevServerConfig config)
    : config_(std::move(config)), server_(std::make_unique<httplib::Server>()) {
    // Stopping waits for idle keep-alive connections: keep them short.
    server_->set_keep_alive_timeout(1);
    Route();
}

// A std::thread that is still joinable when destroyed ends the program, so the thread is joined
// first.
DevServer::~DevServer() {
    Stop();
}

void DevServer::Keep(const Received& r) {
    std::lock_guard lock(mutex_);
    received_.push_back(r);
}

void DevServer::Route() {
    // The handlers copy this lambda because it is local to Route. The copies hold this, so the
    // server must not outlive the DevServer.
    auto keep = [this](const httplib::Request& req) {
        Received r{req.method, req.path, {}, req.body};
        for (auto& [k, v] : req.headers)
            r.headers[k] = v;
        Keep(r);
    };
    server_->Get("/Quarb/serverTime.php", [keep](const httplib::Request& req, httplib::Response& res) {
        keep(req);
        res.set_content(engine::ToIso8601(engine::UtcNow()), "text/plain");
    });
    // The code is marked as used only after every check has passed, so a refused request does not
    // spend it.
    server_->Patch(R"(/Quarb/redeem/([^/]+))", [this, keep](const httplib::Request& req,
                                                            httplib::Response& res) {
        keep(req);
        // Without a configured key every request is refused. Otherwise a request with no key
        // header would match the empty key.
        if (config_.apiKey.empty() || req.get_header_value("X-Api-key") != config_.apiKey) {
            res.status = 401;
            res.set_content("invalid api key", "text/plain");
            return;
        }
        auto body = nlohmann::json::parse(req.body, nullptr, false);
        if (body.is_discarded() || !body.is_object() || !body.contains("uid") || !body["uid"].is_string() ||
            !body.contains("version") || !body["version"].is_string()) {
            res.status = 400;
            res.set_content("bad request body", "text/plain");
            return;
        }
        const std::string code = body["uid"].get<std::string>();
        if (code != req.matches[1].str()) {
            res.status = 400;
            res.set_content("the code in the address and the body differ", "text/plain");
            return;
        }
        if (!config_.minimumVersion.empty() &&
            CompareVersions(body["version"].get<std::string>(), config_.minimumVersion) < 0) {
            res.status = 426;
            res.set_content("The game is updating: please install version " + config_.minimumVersion,
                            "text/plain");
            return;
        }
        // Held from the lookup to the insert, so two requests at once cannot both redeem a code.
        // The mutex is not recursive: keep has to release it before this point.
        std::lock_guard lock(mutex_);
        auto it = config_.codes.find(code);
        if (it == config_.codes.end() || used_.count(code)) {
            res.status = 404;
            res.set_content(it == config_.codes.end() ? "unknown code" : "code already used", "text/plain");
            return;
        }
        used_.insert(code);
        res.set_content(it->second, "text/plain");
    });
}

int DevServer::Start(const std::string& host, int port) {
    host_ = host;
    if (port == 0)
        port_ = server_->bind_to_any_port(host);
    else
        port_ = server_->bind_to_port(host, port) ? port : -1;
    // Returns before a thread exists, so a later Stop has nothing to join.
    if (port_ < 0) return -1;
    // Bound and listening already: connections made from now on wait for the thread.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    return port_;
}

void DevServer::Stop() {
    // A stop before the thread has started listening would be lost.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    // Skipped when Start was never called or failed, as there is no thread to wait for.
    while (thread_.joinable() && !server_->is_running() && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

// Meaningful only after Start has succeeded. For port 0 it holds the port actually bound.
std::string DevServer::baseUrl() const {
    return "http://" + host_ + ":" + std::to_string(port_);
}

// Returns a copy made under the lock, so the caller can go through it while requests still arrive.
std::vector<DevServer::Received> DevServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

std::set<std::string> DevServer::usedCodes() const {
    std::lock_guard lock(mutex_);
    return used_;
}

}  // namespace quarb_dev
