#pragma once
// Facts about the running application that game code asks the platform for.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Application {
  public:
    // The run-time platform, as platform lists in data name it: the engine's configured one
    // ("LinuxPlayer" unless --platform names another, so the phone paths run here).
    static const char* platform();
    static bool isEditor() { return false; }
    // The build's version number, as the build system states it ("1.0.0").
    static std::string version();
    static bool isHeadless();
    static bool isDevelopment();
    // The profile directory (saves, logs, outbox of local stand-ins).
    static std::string persistentDataPath();
    static std::string dataPath();

    // Listeners called once when the application quits, before the engine stops.
    static void AddQuitListener(std::string name, std::function<void()> fn);
    static void NotifyQuit();
    static void RequestQuit();
    static void ClearQuitListeners();

    static int targetFrameRate();
    static void setTargetFrameRate(int fps);
};

}  // namespace engine
