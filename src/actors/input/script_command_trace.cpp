// The input script's `trace [T]`: in the atomic lock's grid that is showing, drags the chain from
// the start point to the end round the gates the grid flashed, as a player who watched them does.
// It exists for development runs and tests (the grid's puzzle is drawn at random each time).
#include <deque>
#include <map>
#include <optional>
#include <vector>

#include <fmt/format.h>

#include "engine/core/object_queries.h"
#include "engine/input/input_state.h"
#include "engine/input/script_command.h"
#include "engine/ui/ui_system.h"
#include "world/puzzles/atomic_lock_grid_controller.h"

namespace {

constexpr double kDefaultTraceSeconds = 10.0;

// A shortest way from the start to the end through points that are not gates, start included.
std::vector<AtomicLock_GridPoint*> WayRoundTheGates(const AtomicLock_GridController& grid) {
    AtomicLock_GridPoint* start = nullptr;
    for (auto& ref : grid.gridPoints())
        if (auto* p = ref.get(); p && p->GetGPType() == GridPointType::start) start = p;
    if (!start) return {};
    std::map<AtomicLock_GridPoint*, AtomicLock_GridPoint*> cameFrom{{start, nullptr}};
    std::deque<AtomicLock_GridPoint*> open{start};
    while (!open.empty()) {
        AtomicLock_GridPoint* p = open.front();
        open.pop_front();
        if (p->GetGPType() == GridPointType::end) {
            std::vector<AtomicLock_GridPoint*> way;
            for (; p; p = cameFrom[p])
                way.insert(way.begin(), p);
            return way;
        }
        for (auto* n : grid.ReturnNeighbors(p))
            if (n->GetGPType() != GridPointType::gate && cameFrom.emplace(n, p).second) open.push_back(n);
    }
    return {};
}

class Trace final : public engine::ScriptCommand {
  public:
    explicit Trace(engine::ScriptDuration limit) : limit_(limit) {}

    Status Step(engine::InputState& state, float deltaTime) override {
        if (way_.empty()) {
            auto* grid = engine::FindObjectOfType<AtomicLock_GridController>();
            if (grid && !grid->gridPoints().empty()) {
                for (auto* p : WayRoundTheGates(*grid))
                    way_.emplace_back(p);
                if (way_.empty()) return Fail("trace: no way from the start to the end round the gates");
            } else if (limit_.Over(frames_, seconds_)) {
                return Fail(fmt::format("trace: no atomic lock grid showed within {}", limit_.ToString()));
            }
            ++frames_;
            seconds_ += deltaTime;
            if (way_.empty()) return Status::Running;
        }
        // One point a frame with the button held, then let go.
        if (next_ == way_.size()) {
            state.SetMouseButton(0, false);
            return Status::Done;
        }
        auto* point = way_[next_++].get();
        auto rect = point ? engine::ui::FindElementScreenRect(point->gameObject()->name()) : std::nullopt;
        if (!rect) {
            state.SetMouseButton(0, false);
            return Fail("trace: the grid closed before the chain reached its end");
        }
        state.SetMousePosition(rect->center());
        state.SetMouseButton(0, true);
        return Status::Running;
    }

  private:
    engine::ScriptDuration limit_;
    std::vector<engine::Ref<AtomicLock_GridPoint>> way_;
    size_t next_ = 0;
    int frames_ = 0;
    double seconds_ = 0.0;
};

const engine::ScriptCommandRegistrar g_trace(
    "trace", [](const engine::ScriptCommandArgs& a) -> engine::Result<engine::ScriptCommandFactory> {
        engine::ScriptDuration limit{0, kDefaultTraceSeconds};
        size_t i = 0;
        if (!a.tokens.empty() && (!engine::ParseScriptDuration(a.tokens, i, limit) || i != a.tokens.size()))
            return engine::Error{"\"trace\" takes an optional time-out (\"trace 5s\")"};
        return engine::ScriptCommandFactory([limit] { return std::make_unique<Trace>(limit); });
    });

}  // namespace
