/*
 * Checks when coroutines resume relative to the frame loop, the time scale and the life of the
 * behaviour that hosts them. The small routines append to a shared log around their waits, and the
 * tests run frames and compare that log. The first step runs inside StartCoroutine, so entries can
 * be there before any frame has run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/async_operation.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace {

class Host : public engine::Behaviour {
    ENGINE_TYPE(Host, engine::Behaviour)
};

std::vector<std::string> g_log;

// Logs n + 1 entries over n frames: Steps(2) gives step0 at once, step1 after one frame and done
// after two.
engine::Routine Steps(int n) {
    for (int i = 0; i < n; ++i) {
        g_log.push_back("step" + std::to_string(i));
        co_await engine::WaitNextFrame{};
    }
    g_log.push_back("done");
}

// Takes a pointer because the handle is assigned only when StartCoroutine returns, after the first
// step has run. It must therefore not be read before the first wait.
engine::Routine StopSelf(engine::Coroutine* self, Host* host) {
    g_log.push_back("before");
    co_await engine::WaitNextFrame{};
    host->StopCoroutine(*self);
    g_log.push_back("after stop, same step");
    co_await engine::WaitNextFrame{};
    g_log.push_back("never");
}

engine::Routine Child() {
    g_log.push_back("child start");
    co_await engine::WaitNextFrame{};
    co_await engine::WaitNextFrame{};
    g_log.push_back("child end");
}

engine::Routine Parent() {
    g_log.push_back("parent start");
    // The child's first step runs at once, so "child start" is logged before any frame.
    co_await Child();
    g_log.push_back("parent end");
}

engine::Routine WaitScaled(float s) {
    co_await engine::WaitForSeconds{s};
    g_log.push_back("scaled");
}

engine::Routine WaitReal(float s) {
    co_await engine::WaitForSecondsRealtime{s};
    g_log.push_back("real");
}

engine::Routine WaitOp(engine::AsyncOperation op) {
    co_await op;
    g_log.push_back("op");
}

// The predicate reads through the pointer each time, so the flag must outlive the wait.
engine::Routine WaitPredicate(bool* flag) {
    co_await engine::WaitUntil{[flag] { return *flag; }};
    g_log.push_back("until");
}

engine::Routine WaitWhileSet(bool* flag) {
    co_await engine::WaitWhile{[flag] { return *flag; }};
    g_log.push_back("while over");
}

engine::Routine EndOfFrameThenFixedStep() {
    co_await engine::WaitForEndOfFrame{};
    g_log.push_back("end of frame");
    co_await engine::WaitForFixedUpdate{};
    g_log.push_back("after fixed step");
}

// Logs the frame points the routines are placed between.
class Ticker : public engine::Behaviour {
    ENGINE_TYPE(Ticker, engine::Behaviour)
  public:
    void FixedUpdate() override { g_log.push_back("FixedUpdate"); }
    void Update() override { g_log.push_back("Update"); }
    void LateUpdate() override { g_log.push_back("LateUpdate"); }
};

class RoutineTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_log.clear();
        scenes().CreateScene("Test");
        host = engine::GameObject::Create("host")->AddComponent<Host>();
    }
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsBeforeStartReturnsAndLaterStepsOncePerFrame) {
    host->StartCoroutine(Steps(2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"step0"}));
    Frames(1);
    EXPECT_EQ(g_log.back(), "step1");
    Frames(1);
    EXPECT_EQ(g_log.back(), "done");
}

TEST_F(RoutineTest, StoppedInsideItsOwnStepFinishesThatStep) {
    engine::Coroutine self;
    self = host->StartCoroutine(StopSelf(&self, host));
    Frames(3);
    EXPECT_EQ(g_log, (std::vector<std::string>{"before", "after stop, same step"}));
    EXPECT_FALSE(self.running());
}

TEST_F(RoutineTest, RoutinesDieWithTheirBehaviour) {
    struct Case {
        const char* name;
        void (*end)(Host*);
        size_t steps;  // a destroyed object lives until the end of the frame
    };
    // step0 is logged at the start and step1 in the frame before the end, which makes 2. A host
    // destroyed between frames still runs one more step in the next frame, which makes 3.
    const Case cases[] = {
        {"disabled", [](Host* h) { h->setEnabled(false); }, 2},
        {"deactivated", [](Host* h) { h->gameObject()->SetActive(false); }, 2},
        {"destroyed", [](Host* h) { engine::Object::Destroy(h->gameObject()); }, 3},
    };
    for (auto& c : cases) {
        g_log.clear();
        // A new host for each row, since the row ends by disabling or destroying it.
        auto* h = engine::GameObject::Create(c.name)->AddComponent<Host>();
        auto co = h->StartCoroutine(Steps(5));
        Frames(1);
        c.end(h);
        Frames(5);
        EXPECT_EQ(g_log.size(), c.steps) << c.name;
        EXPECT_FALSE(co.running()) << c.name;
    }
}

TEST_F(RoutineTest, NestedRoutineRunsToCompletionBeforeTheCallerGoesOn) {
    host->StartCoroutine(Parent());
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent start", "child start"}));
    // The child waits two frames; running four leaves open in which frame the parent resumes.
    Frames(4);
    EXPECT_EQ(g_log, (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZeroAndRealTimeWaitsDoNot) {
    engine::Time::setTimeScale(0.0f);
    host->StartCoroutine(WaitScaled(0.5f));
    host->StartCoroutine(WaitReal(0.5f));
    // 40 frames of 1/60 s are 2/3 s, past the wait of 0.5 s, so only the time scale holds the
    // scaled routine back.
    Frames(40);
    EXPECT_EQ(g_log, (std::vector<std::string>{"real"}));
    engine::Time::setTimeScale(1.0f);
    Frames(40);
    EXPECT_EQ(g_log, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(RoutineTest, WaitsForAnAsyncOperationAndAPredicate) {
    // The test keeps its own pointer to the shared state, so that it can finish the operation by
    // hand.
    auto op = std::make_shared<engine::AsyncOperationState>();
    bool flag = false;
    host->StartCoroutine(WaitOp(op));
    host->StartCoroutine(WaitPredicate(&flag));
    Frames(3);
    EXPECT_TRUE(g_log.empty());
    op->isDone = true;
    flag = true;
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"op", "until"}));
}

TEST_F(RoutineTest, EndOfFrameComesAfterLateUpdateAndAFixedStepWaitResumesAfterTheNextStep) {
    engine::GameObject::Create("ticker")->AddComponent<Ticker>();
    // Frames of 1/60 s against fixed steps of 0.02 s: every sixth frame has none. Start just
    // before such a frame (frame 8), so the fixed-step wait must let one pass.
    Frames(6);
    g_log.clear();
    host->StartCoroutine(EndOfFrameThenFixedStep());
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"FixedUpdate", "Update", "LateUpdate", "end of frame"}));
    g_log.clear();
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Update", "LateUpdate"}));  // no fixed step, no resume
    g_log.clear();
    Frames(1);
    // The wait ends straight after FixedUpdate, still ahead of the frame's Update.
    EXPECT_EQ(g_log, (std::vector<std::string>{"FixedUpdate", "after fixed step", "Update", "LateUpdate"}));
}

TEST_F(RoutineTest, WaitWhileResumesInTheFirstFrameItsPredicateIsFalse) {
    bool busy = true;
    host->StartCoroutine(WaitWhileSet(&busy));
    Frames(5);
    EXPECT_TRUE(g_log.empty());
    // Changed between frames, so the next frame is the first to find the predicate false.
    busy = false;
    Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"while over"}));
}

}  // namespace
