/*
 * Answers questions about the running program from the current engine's configuration, with fixed
 * fallbacks while there is no engine. Quit listeners and the target frame rate live in a static
 * here instead, so they can be set before an engine exists. NotifyQuit runs the listeners in the
 * order their names were first added.
 */
#include "engine/core/application.h"

#include <utility>

#include "engine/core/engine.h"

namespace engine {
namespace {
struct AppState {
    std::vector<std::pair<std::string, std::function<void()>>> quit;
    int targetFrameRate = -1;
};
AppState& State() {
    static AppState s;
    return s;
}
}  // namespace

std::string Application::version() {
    return QUARB_VERSION;
}

bool Application::isHeadless() {
    return !Engine::HasCurrent() || Engine::Current().config().headless;
}
const char* Application::platform() {
    return Engine::HasCurrent() ? Engine::Current().config().platform.c_str() : "LinuxPlayer";
}
bool Application::isDevelopment() {
    return Engine::HasCurrent() && Engine::Current().config().development;
}

std::string Application::persistentDataPath() {
    return Engine::HasCurrent() ? Engine::Current().config().profileDir.string() : std::string();
}
std::string Application::dataPath() {
    return Engine::HasCurrent() ? Engine::Current().config().dataDir.string() : std::string();
}

void Application::AddQuitListener(std::string name, std::function<void()> fn) {
    for (auto& [n, f] : State().quit)
        if (n == name) {
            // A known name gets the new function in its old place, so the order holds and nothing
            // runs twice.
            f = std::move(fn);
            return;
        }
    State().quit.emplace_back(std::move(name), std::move(fn));
}

void Application::NotifyQuit() {
    // The loop runs over a copy because a listener may add or clear listeners, which would
    // invalidate iterators into the shared list.
    auto listeners = State().quit;
    for (auto& [n, f] : listeners)
        if (f) f();
}

void Application::RequestQuit() {
    if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

void Application::ClearQuitListeners() {
    State().quit.clear();
}

int Application::targetFrameRate() {
    return State().targetFrameRate;
}
void Application::setTargetFrameRate(int fps) {
    State().targetFrameRate = fps;
}

}  // namespace engine
