#pragma once
// Runs the routines of every behaviour and of the persistent host. Routines are resumed in the
// order they were started.
#include <memory>
#include <vector>

#include "engine/core/routine.h"

namespace engine {

class RoutineScheduler {
  public:
    ~RoutineScheduler();

    Coroutine Start(Routine routine, Behaviour* owner);
    void Stop(const Coroutine& c);
    void StopAll(const Behaviour* owner);
    void StopEverything();

    // Frame points at which waits may end.
    void ResumeAfterUpdate();
    void ResumeAfterFixedStep();
    void ResumeEndOfFrame();

    size_t count() const { return routines_.size(); }

  private:
    friend struct Routine::promise_type;
    void Step(const std::shared_ptr<RoutineState>& s);
    bool Ready(RoutineState& s, RoutineWait::Kind point) const;
    bool OwnerAlive(const RoutineState& s) const;
    void Finish(RoutineState& s);
    void Compact();
    void Resume(RoutineWait::Kind point);

    std::vector<std::shared_ptr<RoutineState>> routines_;
    int depth_ = 0;
};

}  // namespace engine
