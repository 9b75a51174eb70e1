/*
 * Keeps process-wide lists of start-up hooks and reset functions, which other code registers and
 * the program later runs. Hooks are grouped by phase, and within a phase they run in name order,
 * adjusted so that each follows the hooks it names where that is possible. Resets simply run in
 * the order they were registered.
 */
#include "engine/core/startup_hooks.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"

namespace engine {
namespace {
// A static inside a function is built on first use, so static initialisers in other source files
// can register before this file's own globals would exist.
std::vector<StartupHooks::Hook>& Hooks() {
    static std::vector<StartupHooks::Hook> hooks;
    return hooks;
}
std::vector<std::pair<std::string, std::function<void()>>>& Resets() {
    static std::vector<std::pair<std::string, std::function<void()>>> resets;
    return resets;
}
}  // namespace

void StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> run,
                            std::vector<std::string> after) {
    Hooks().push_back({phase, std::move(name), std::move(run), std::move(after)});
}

const std::vector<StartupHooks::Hook>& StartupHooks::All() {
    return Hooks();
}

const char* StartupHooks::PhaseName(StartupPhase phase) {
    switch (phase) {
        case StartupPhase::BeforeAnyScene:
            return "before any scene";
        case StartupPhase::BeforeFirstScene:
            return "before the first scene loads";
        case StartupPhase::AfterFirstScene:
            return "after the first scene has loaded";
    }
    return "?";
}

// Removes every hook of that name, whatever its phase.
void StartupHooks::Unregister(const std::string& name) {
    std::erase_if(Hooks(), [&](const Hook& h) { return h.name == name; });
}

std::vector<std::string> StartupHooks::Order(StartupPhase phase) {
    // Registration order (sorted by name, since static initialisers run in link order), moved
    // only where a hook must follow another.
    std::vector<const Hook*> hooks;
    // The pointers stay valid because nothing is registered or removed while the order is worked
    // out.
    for (auto& h : Hooks())
        if (h.phase == phase) hooks.push_back(&h);
    std::stable_sort(hooks.begin(), hooks.end(), [](auto* a, auto* b) { return a->name < b->name; });
    std::vector<std::string> order;
    std::set<std::string> done;
    std::set<std::string> names;
    for (auto* h : hooks)
        names.insert(h->name);
    bool progress = true;
    // Repeats passes over the sorted hooks until one adds nothing. With a after c, plus b and c,
    // the first pass takes b and c and the second takes a, giving b, c, a.
    while (order.size() < hooks.size() && progress) {
        progress = false;
        for (auto* h : hooks) {
            if (done.count(h->name)) continue;
            // A name that is not registered in this phase counts as satisfied, so a dependency on
            // an absent hook does not block.
            bool ready = std::all_of(h->after.begin(), h->after.end(),
                                     [&](auto& a) { return done.count(a) || !names.count(a); });
            if (!ready) continue;
            order.push_back(h->name);
            done.insert(h->name);
            progress = true;
        }
    }
    // Whatever is left waits on a cycle, directly or through another hook. If a and b wait for
    // each other and c waits for a, all three are listed and appended.
    std::string cycle;
    for (auto* h : hooks)
        if (!done.count(h->name)) {
            order.push_back(h->name);
            cycle += (cycle.empty() ? "" : ", ") + h->name;
        }
    if (!cycle.empty())
        Log::Warning("start-up hooks of the phase {} wait for each other ({}); they run in name order",
                     PhaseName(phase), cycle);
    return order;
}

void StartupHooks::Run(StartupPhase phase) {
    Log::Info("start-up phase: {}", PhaseName(phase));
    // Order returns names, so each is matched back to its hooks by phase and name. A hook must not
    // register or unregister others while it runs, because this loop is walking the same list.
    for (auto& name : Order(phase))
        for (auto& h : Hooks())
            if (h.phase == phase && h.name == name && h.run) {
                Log::Debug("start-up hook {}", name);
                h.run();
            }
}

void StaticReset::Register(std::string name, std::function<void()> reset) {
    Resets().emplace_back(std::move(name), std::move(reset));
}

// The list is kept afterwards, so this can be called again for another reset.
void StaticReset::ResetAll() {
    for (auto& [name, fn] : Resets())
        fn();
}

}  // namespace engine
