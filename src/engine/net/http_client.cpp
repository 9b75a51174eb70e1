/*
 * Runs HTTP requests on one libcurl multi handle without blocking the frame. Start checks a
 * request and either queues a Transfer or puts the reply on the refused list; in both cases the
 * caller gets a reply that is not yet done. Poll finishes refused replies, lets libcurl make
 * progress, then turns each finished transfer into a status and body or an error. AbortAll ends
 * whatever is left, and the destructor calls it before the multi handle goes away, because easy
 * handles must be detached first.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <arpa/inet.h>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/application.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

// The static local makes curl_global_init run once, however many clients exist. CheckUrl calls
// this too, since it is static and can run before a client has been constructed.
void GlobalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

// The unsigned char parameter matters: std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool IsLoopbackHost(const std::string& host) {
    const std::string h = Lower(host);
    if (h == "localhost" || h == "[::1]") return true;
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    return false;
}

void Complete(const HttpOperation& reply) {
    reply->progress = 1.0f;
    reply->isDone = true;
}

}  // namespace

// One queued request and all the memory libcurl points into while it runs. It is held by
// unique_ptr so that its address stays fixed when the transfers vector grows.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    HttpOperation reply;
    curl_slist* headers = nullptr;
    std::string received;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The easy handle goes first because it still refers to the header list and the error
        // buffer. It must already be off the multi handle by now.
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
    }

    // Called by libcurl for each piece of the reply body. A body of exactly 65536 bytes passes;
    // one byte more sets tooLarge, which lets Poll tell this abort from other write errors.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (t->received.size() + n > maxBodyBytes) {
            t->tooLarge = true;
            return 0;  // aborts the transfer
        }
        t->received.append(data, n);
        return n;
    }
};

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
    // Requests refused before they started; completed on the next poll like any other.
    std::vector<HttpOperation> refused;
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
}

HttpClient::~HttpClient() {
    AbortAll("aborted: the HTTP client was shut down");
    if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

HttpClient* HttpClient::Find() {
    return Engine::HasCurrent() ? Engine::Current().Get<HttpClient>() : nullptr;
}

HttpClient& HttpClient::Get() {
    if (auto* c = Find()) return *c;
    auto client = std::make_unique<HttpClient>();
    // The pointer is taken before the move, which leaves client empty.
    HttpClient* raw = client.get();
    Engine::Current().AddSubsystem(std::move(client));
    return *raw;
}

HttpOperation HttpClient::Send(HttpRequest request) {
    return Get().Start(std::move(request));
}

// With flags of 0 libcurl does not guess a missing scheme, so "localhost/x" fails to parse. scheme
// and host stay null on failure, which curl_free accepts.
Status HttpClient::CheckUrl(const std::string& url) {
    GlobalInit();
    CURLU* u = curl_url();
    if (!u) return Error{"cannot parse the address \"" + url + "\""};
    Status result;
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK ||
        curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK ||
        curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK) {
        result = Error{"\"" + url + "\" is not an http or https address"};
    } else {
        const std::string s = Lower(scheme);
        if (s != "https" && s != "http")
            result = Error{"\"" + url + "\" is not an http or https address"};
        else if (s == "http" && !IsLoopbackHost(host))
            result = Error{"plain http is allowed to this machine only: \"" + url + "\" must use https"};
    }
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(u);
    return result;
}

HttpOperation HttpClient::Start(HttpRequest request) {
    auto reply = std::make_shared<HttpReply>();
    // Records the error but leaves isDone unset, so a refusal reaches the caller in a later Poll,
    // just as a network failure would.
    auto refuse = [&](std::string why) {
        reply->error = std::move(why);
        impl_->refused.push_back(reply);
        return reply;
    };
    if (auto s = CheckUrl(request.url); !s) return refuse(s.error());
    if (request.body.size() > maxBodyBytes) return refuse("the request body is larger than 64 KiB");
    if (!impl_->multi) return refuse("the HTTP client could not start");

    auto t = std::make_unique<Transfer>();
    t->reply = reply;
    t->easy = curl_easy_init();
    if (!t->easy) return refuse("the HTTP client could not start a request");
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its own 3xx status. Following it could lead to an address that
    // CheckUrl has not seen.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, request.caFile.c_str());
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(request.connectTimeoutSeconds * 1000.0f));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeoutSeconds * 1000.0f));
    // Rejects a reply whose announced length is over the limit; Transfer::Write covers replies
    // that announce none.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
    const std::string agent = "Quarb/" + Application::version();
    curl_easy_setopt(e, CURLOPT_USERAGENT, agent.c_str());

    const std::string method = request.method.empty() ? "GET" : request.method;
    if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (!request.body.empty() || method == "POST" || method == "PUT" || method == "PATCH") {
            // The size must be set before COPYPOSTFIELDS, which otherwise measures the body with
            // strlen and would cut it at a zero byte. An empty POST still gets here and sends a
            // zero length.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        }
    }
    for (auto& [name, value] : request.headers)
        t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
    // No "100 Continue" round trip before small bodies.
    t->headers = curl_slist_append(t->headers, "Expect:");
    // libcurl keeps the pointer and does not copy the list, so the Transfer owns it until the easy
    // handle is cleaned up.
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

    if (curl_multi_add_handle(impl_->multi, e) != CURLM_OK)
        return refuse("the HTTP client could not queue a request");
    impl_->transfers.push_back(std::move(t));
    return reply;
}

void HttpClient::Poll() {
    for (auto& r : impl_->refused)
        Complete(r);
    impl_->refused.clear();
    if (impl_->transfers.empty()) return;

    int running = 0;
    curl_multi_perform(impl_->multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(impl_->transfers.begin(), impl_->transfers.end(),
                               [&](const auto& t) { return t->easy == msg->easy_handle; });
        if (it == impl_->transfers.end()) continue;
        Transfer& t = **it;
        // Copied out now because the message becomes invalid once the handle is removed from the
        // multi handle below.
        const CURLcode code = msg->data.result;
        if (code == CURLE_OK) {
            curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.reply->status);
            t.reply->body = std::move(t.received);
        } else if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            t.reply->error = "the reply is larger than 64 KiB";
        } else {
            t.reply->error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        }
        curl_multi_remove_handle(impl_->multi, t.easy);
        // This copy keeps the reply alive after erase destroys the Transfer. isDone is set last,
        // when the result is complete.
        auto reply = t.reply;
        impl_->transfers.erase(it);
        Complete(reply);
    }
}

void HttpClient::ApplicationQuit() {
    AbortAll("aborted: the game is quitting");
}

// Refused replies keep their own error; running ones get the given reason. Each handle is detached
// here, and the local vector destroys the transfers on return.
void HttpClient::AbortAll(const std::string& reason) {
    for (auto& r : impl_->refused)
        Complete(r);
    impl_->refused.clear();
    auto transfers = std::move(impl_->transfers);
    impl_->transfers.clear();
    for (auto& t : transfers) {
        curl_multi_remove_handle(impl_->multi, t->easy);
        t->reply->error = reason;
        Complete(t->reply);
    }
}

std::size_t HttpClient::inFlight() const {
    return impl_->transfers.size() + impl_->refused.size();
}

}  // namespace engine
