#pragma once
// Start-up hooks of static systems, registered by phase and run by the application.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class StartupPhase { BeforeAnyScene, BeforeFirstScene, AfterFirstScene };

class StartupHooks {
  public:
    struct Hook {
        StartupPhase phase;
        std::string name;
        std::function<void()> run;
        std::vector<std::string> after;  // hooks of the same phase that must run first
    };

    static void Register(StartupPhase phase, std::string name, std::function<void()> run,
                         std::vector<std::string> after = {});
    // For tests that register hooks of their own.
    static void Unregister(const std::string& name);
    // Runs the phase's hooks in registration order, honouring `after`; logs the phase. Hooks
    // that wait for each other in a cycle run in name order after the others, with a warning.
    static void Run(StartupPhase phase);
    static std::vector<std::string> Order(StartupPhase phase);
    static const char* PhaseName(StartupPhase phase);
    static const std::vector<Hook>& All();
};

// Registers a start-up hook from a static initialiser in the system's source file.
struct StartupHookRegistrar {
    StartupHookRegistrar(StartupPhase phase, const char* name, void (*run)(),
                         std::vector<std::string> after = {}) {
        StartupHooks::Register(phase, name, run, std::move(after));
    }
};

// Static systems register how to return to their first state, so tests can boot the game
// again in one process.
class StaticReset {
  public:
    static void Register(std::string name, std::function<void()> reset);
    static void ResetAll();
};

struct StaticResetRegistrar {
    StaticResetRegistrar(const char* name, void (*reset)()) { StaticReset::Register(name, reset); }
};

}  // namespace engine
