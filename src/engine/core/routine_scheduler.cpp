/*
 * Keeps started routines in one list and resumes those whose wait ends at the current frame point.
 * Start runs the first step directly; later steps come from Resume, which checks the owner, then
 * the wait, then calls Step. Ended routines stay listed until Compact drops them. A coroutine
 * frame must not be destroyed while it is executing, so inStep delays that until the step returns.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/async_operation.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"

namespace engine {

using Kind = RoutineWait::Kind;

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

Coroutine RoutineScheduler::Start(Routine routine, Behaviour* owner) {
    auto h = routine.release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    // Set before the first step, because a nested co_await looks up the owner through it.
    h.promise().state = s.get();
    if (owner) {
        s->owner = owner;
        s->hasOwner = true;
    }
    routines_.push_back(s);
    Step(s);
    return Coroutine(s);
}

void RoutineScheduler::Finish(RoutineState& s) {
    s.done = true;
    // Inside a step only the flag is set; Step frees the frame afterwards.
    if (s.handle && !s.inStep) {
        s.handle.destroy();
        s.handle = nullptr;
    }
}

void RoutineScheduler::Step(const std::shared_ptr<RoutineState>& s) {
    if (s->done || s->stopped || !s->handle) return;
    s->inStep = true;
    ++depth_;
    s->handle.resume();
    --depth_;
    // Must be cleared before Finish, which would otherwise leave the frame allocated.
    s->inStep = false;
    if (s->handle.done() || s->stopped) Finish(*s);
}

void RoutineScheduler::Stop(const Coroutine& c) {
    auto& s = c.state();
    if (!s || s->done) return;
    s->stopped = true;
    // Stopped from inside its own step: it finishes that step and is freed after.
    if (!s->inStep) Finish(*s);
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (auto& s : routines_) {
        if (!s->hasOwner || s->done) continue;
        Behaviour* o = s->owner.get();
        // A null argument matches routines whose owner has been freed. Those started without an
        // owner were skipped above.
        if (o == owner || (!o && owner == nullptr)) {
            s->stopped = true;
            if (!s->inStep) Finish(*s);
        }
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& s : routines_) {
        s->stopped = true;
        if (s->handle && !s->inStep) {
            s->handle.destroy();
            s->handle = nullptr;
        }
        s->done = true;
    }
    routines_.clear();
}

bool RoutineScheduler::OwnerAlive(const RoutineState& s) const {
    if (!s.hasOwner) return true;
    Behaviour* o = s.owner.get();
    // A disabled or inactive owner counts as gone, and Resume then stops the routine for good
    // rather than pausing it.
    return o && o->isActiveAndEnabled();
}

bool RoutineScheduler::Ready(RoutineState& s, Kind point) const {
    auto& w = s.handle.promise().wait;
    auto& t = Engine::Current().time();
    // A wait made in frame 10 with afterFrame 10 cannot end before frame 11, however short it is.
    // The three exempt kinds depend only on their frame point or on the child.
    if (t.frameCount <= w.afterFrame && w.kind != Kind::EndOfFrame && w.kind != Kind::FixedUpdate &&
        w.kind != Kind::Child)
        return false;
    switch (w.kind) {
        case Kind::NextFrame:
            return point == Kind::NextFrame;
        case Kind::ScaledTime:
            // The small tolerance absorbs rounding: with a deadline of 1.5, a clock at
            // 1.4999999999 is enough.
            return point == Kind::NextFrame && t.time >= w.until - 1e-9;
        case Kind::RealTime:
            return point == Kind::NextFrame && t.realtimeSinceStartup >= w.until - 1e-9;
        case Kind::EndOfFrame:
            return point == Kind::EndOfFrame;
        case Kind::FixedUpdate:
            return point == Kind::FixedUpdate;
        case Kind::Until:
            // The predicate is called only at this point, and a missing one counts as fulfilled.
            return point == Kind::NextFrame && (!w.predicate || w.predicate());
        case Kind::While:
            return point == Kind::NextFrame && (!w.predicate || !w.predicate());
        case Kind::Async:
            return point == Kind::NextFrame && (!w.async || w.async->isDone);
        case Kind::Child:
            // A parent precedes its child in the list, so when a child ends during this pass the
            // parent goes on in the next one.
            return point == Kind::NextFrame && (!w.child || w.child->done);
    }
    return false;
}

void RoutineScheduler::Resume(Kind point) {
    // Routines started during the pass land beyond n and wait for the next pass. The second bound
    // covers a step that empties the list through StopEverything.
    const size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        // A copy, since a step may start routines and reallocate the vector.
        auto s = routines_[i];
        if (s->done || s->stopped || !s->handle) continue;
        if (!OwnerAlive(*s)) {
            s->stopped = true;
            Finish(*s);
            continue;
        }
        if (Ready(*s, point)) Step(s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // While a step runs, a Resume loop further up may be indexing the list, and erasing would
    // shift its entries.
    if (depth_ > 0) return;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](auto& s) {
                                       if (!s->done && !s->stopped) return false;
                                       if (s->handle && !s->inStep) {
                                           s->handle.destroy();
                                           s->handle = nullptr;
                                       }
                                       s->done = true;
                                       return !s->inStep;
                                   }),
                    routines_.end());
}

void RoutineScheduler::ResumeAfterUpdate() {
    Resume(Kind::NextFrame);
}
void RoutineScheduler::ResumeAfterFixedStep() {
    Resume(Kind::FixedUpdate);
}
void RoutineScheduler::ResumeEndOfFrame() {
    Resume(Kind::EndOfFrame);
}

}  // namespace engine
