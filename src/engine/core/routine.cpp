/*
 * Translates each co_await in a routine into a RoutineWait record stored in its promise, which the
 * scheduler later reads to decide when to resume. It also starts nested routines, and frees
 * coroutine frames that were never handed to the scheduler. The time-based waits read the current
 * engine's clock, so one must exist when they are awaited.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/async_operation.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"

namespace engine {

using Kind = RoutineWait::Kind;

// Rethrows to sort the exception by type. Once logged, the coroutine reaches its final suspend, so
// the scheduler finishes it like a normal return and a waiting parent goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("routine ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("routine ended by an unknown exception");
    }
}

namespace {
int64_t Frame() {
    return Engine::Current().time().frameCount;
}
}  // namespace

Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitNextFrame) {
    // Clears what the previous wait left behind, such as its predicate or child.
    wait = {};
    wait.kind = Kind::NextFrame;
    wait.afterFrame = Frame();
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    wait = {};
    wait.kind = Kind::ScaledTime;
    // The deadline is absolute: awaiting 0.5 seconds at time 2.0 stores 2.5.
    wait.until = Engine::Current().time().time + w.seconds;
    wait.afterFrame = Frame();
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    wait = {};
    wait.kind = Kind::RealTime;
    wait.until = Engine::Current().time().realtimeSinceStartup + w.seconds;
    wait.afterFrame = Frame();
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = {};
    wait.kind = Kind::EndOfFrame;
    // One less than the current frame, so the wait may end within this same frame: in frame 10 it
    // stores 9.
    wait.afterFrame = Frame() - 1;
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitForFixedUpdate) {
    wait = {};
    wait.kind = Kind::FixedUpdate;
    wait.afterFrame = Frame() - 1;
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitUntil w) {
    wait = {};
    wait.kind = Kind::Until;
    wait.predicate = std::move(w.predicate);
    wait.afterFrame = Frame();
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(WaitWhile w) {
    wait = {};
    wait.kind = Kind::While;
    wait.predicate = std::move(w.predicate);
    wait.afterFrame = Frame();
    return {};
}
Routine::promise_type::Awaiter Routine::promise_type::await_transform(
    const std::shared_ptr<AsyncOperationState>& op) {
    wait = {};
    wait.kind = Kind::Async;
    wait.async = op;
    wait.afterFrame = Frame();
    return {};
}

// The child runs its first step inside Start, before the parent suspends, and shares the parent's
// owner. An empty child yields a null state.
Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine child) {
    Behaviour* owner = state ? state->owner.get() : nullptr;
    auto c = Engine::Current().routines().Start(std::move(child), owner);
    return ChildAwaiter{c.state(), this};
}

bool Routine::promise_type::ChildAwaiter::await_ready() const noexcept {
    // A child that ended in its first step lets the parent go on without suspending.
    return !child || child->done;
}

bool Routine::promise_type::ChildAwaiter::await_suspend(std::coroutine_handle<>) noexcept {
    parent->wait = {};
    parent->wait.kind = Kind::Child;
    parent->wait.child = child;
    parent->wait.afterFrame = Frame() - 1;
    return true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    // Null after release(), when the frame belongs to the scheduler.
    if (h_) h_.destroy();
}

bool Coroutine::running() const {
    // A routine stopped from inside its own step already reads as not running.
    return state_ && !state_->done && !state_->stopped;
}

}  // namespace engine
