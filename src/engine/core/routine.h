#pragma once
// Routines: C++20 coroutines that span frames.
//
//   Routine Blink(Light* l) { for (;;) { l->toggle(); co_await WaitForSeconds(0.5f); } }
//   behaviour->StartCoroutine(Blink(light));
//
// A started routine runs its first step at once. Later steps run after the wait they name.
// Pass parameters by value: a routine outlives the call that started it.
#include <coroutine>
#include <functional>
#include <memory>
#include <variant>

#include "engine/core/ref.h"

namespace engine {

class Behaviour;
struct AsyncOperationState;
struct RoutineState;

struct WaitNextFrame {};
struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
    std::function<bool()> predicate;
};
struct WaitWhile {
    std::function<bool()> predicate;
};

class Routine;

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { NextFrame, ScaledTime, RealTime, EndOfFrame, FixedUpdate, Until, While, Async, Child };
    Kind kind = Kind::NextFrame;
    double until = 0.0;
    int64_t afterFrame = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperationState> async;
    std::shared_ptr<RoutineState> child;
};

class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        RoutineState* state = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        struct Awaiter {
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitNextFrame);
        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(WaitForFixedUpdate);
        Awaiter await_transform(WaitUntil w);
        Awaiter await_transform(WaitWhile w);
        Awaiter await_transform(const std::shared_ptr<AsyncOperationState>& op);
        // A nested routine: it starts at once and the caller goes on when it has finished.
        struct ChildAwaiter {
            std::shared_ptr<RoutineState> child;
            promise_type* parent;
            bool await_ready() const noexcept;
            bool await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    explicit operator bool() const { return static_cast<bool>(h_); }
    std::coroutine_handle<promise_type> release() {
        auto h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : h_(h) {}
    std::coroutine_handle<promise_type> h_;
};

// A handle to a started routine: lets the starter stop it or ask whether it still runs.
class Coroutine {
  public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const;
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    bool operator==(const Coroutine& o) const { return state_ == o.state_; }

  private:
    std::shared_ptr<RoutineState> state_;
};

struct RoutineState {
    std::coroutine_handle<Routine::promise_type> handle;
    Ref<Behaviour> owner;
    bool hasOwner = false;
    bool stopped = false;
    bool done = false;
    bool inStep = false;
};

}  // namespace engine
