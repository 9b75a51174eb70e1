// quarb_dev_server: the game server's clock and toy codes on this machine, for development.
//
//   build/quarb_dev_server [--port N] [--key KEY] [--codes FILE] [--min-version V]
//
// The key comes from --key, else from QUARB_SERVER_KEY, else a random one is made. The game
// reaches the server through services.json in its profile directory; the lines to put there are
// printed at start.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>

#include "dev_server.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void OnSignal(int) {
    g_stop = 1;
}

std::string RandomKey() {
    std::random_device rd;
    std::string key;
    const char* digits = "0123456789abcdef";
    for (int i = 0; i < 32; ++i)
        key += digits[rd() % 16];
    return key;
}

int Usage() {
    std::fprintf(stderr, "usage: quarb_dev_server [--port N] [--key KEY] [--codes FILE] [--min-version V]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    quarb_dev::DevServerConfig config;
    config.codes = quarb_dev::DefaultCodes();
    int port = 8642;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--port" && hasValue) {
            port = std::atoi(argv[++i]);
        } else if (a == "--key" && hasValue) {
            config.apiKey = argv[++i];
        } else if (a == "--codes" && hasValue) {
            if (auto err = quarb_dev::ReadCodesFile(argv[++i], config.codes); !err.empty()) {
                std::fprintf(stderr, "%s\n", err.c_str());
                return 1;
            }
        } else if (a == "--min-version" && hasValue) {
            config.minimumVersion = argv[++i];
        } else {
            return Usage();
        }
    }
    if (config.apiKey.empty()) {
        const char* env = std::getenv("QUARB_SERVER_KEY");
        config.apiKey = env && *env ? env : RandomKey();
    }

    quarb_dev::DevServer server(config);
    if (server.Start("127.0.0.1", port) < 0) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("quarb_dev_server on %s\n", server.baseUrl().c_str());
    std::printf("put this in services.json in the game's profile directory:\n");
    std::printf("  {\"server\": {\"host\": \"%s\", \"apiKey\": \"%s\"}}\n", server.baseUrl().c_str(),
                config.apiKey.c_str());
    std::printf("codes:");
    for (auto& [code, reward] : config.codes)
        std::printf(" %s (%s)", code.c_str(), reward.c_str());
    std::printf("\n");
    std::fflush(stdout);

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.Stop();
    return 0;
}
