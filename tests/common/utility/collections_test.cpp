/*
 * Exercises small helper types: a bounded priority queue, token-counted on/off values, a smoothed
 * float and an editable data holder. The queue works on pointers and stores its bookkeeping in the
 * elements themselves, which is why Job carries index and insertion fields. The on/off values
 * change state through the tokens they hand out, not through a setter. Only the smoothing test
 * needs a running engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/utility/disableable_value.h"
#include "common/utility/enableable_value.h"
#include "common/utility/priority_queue.h"
#include "common/utility/prototype.h"
#include "common/utility/smooth_float.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/engine_fixture.h"

namespace {

using namespace Orvak::Common::Utility;

struct Job : IQueueable<Job> {
    explicit Job(int p) : priority(p) {}
    int priority;
    int index = -1;
    long long insertion = 0;
    float Priority() const override { return static_cast<float>(priority); }
    int QueueIndex() const override { return index; }
    void SetQueueIndex(int i) override { index = i; }
    long long InsertionIndex() const override { return insertion; }
    void SetInsertionIndex(long long i) override { insertion = i; }
    // A positive result means that this job leaves the queue first: 9 against 3 gives 6.
    int CompareTo(const Job& o) const override { return priority - o.priority; }
};

TEST(PriorityQueueTest, DequeuesGreatestFirst) {
    std::vector<Job> jobs = {Job(3), Job(9), Job(1), Job(7), Job(5), Job(8)};
    PriorityQueue<Job> q(static_cast<int>(jobs.size()));
    // The queue keeps the addresses of these elements, so the vector must not grow while they are
    // queued.
    for (auto& j : jobs)
        EXPECT_TRUE(q.Enqueue(&j));
    EXPECT_EQ(q.Count(), 6);
    EXPECT_TRUE(q.Contains(&jobs[2]));
    jobs[2].priority = 10;
    // A priority changed in place does not move the element by itself; this call restores the
    // order, so the job that was 1 and is now 10 comes out first.
    q.UpdateElement(&jobs[2]);
    std::vector<int> order;
    while (q.Count() > 0)
        order.push_back(q.Dequeue()->priority);
    EXPECT_EQ(order, (std::vector<int>{10, 9, 8, 7, 5, 3}));
    EXPECT_FALSE(q.Contains(&jobs[0]));
}

TEST(PriorityQueueTest, EmptyAndFullAreRefused) {
    PriorityQueue<Job> q(1);
    Job a(1), b(2);
    engine::Log::StartCapture();
    EXPECT_EQ(q.Dequeue(), nullptr);
    EXPECT_TRUE(q.Enqueue(&a));
    EXPECT_FALSE(q.Enqueue(&b));
    EXPECT_EQ(q.Count(), 1);
    // The Dequeue on the empty queue and the Enqueue beyond the capacity of 1 account for one
    // message each.
    EXPECT_EQ(engine::Log::CapturedCount("PriorityQueue"), 2);
    engine::Log::StopCapture();
}

TEST(DisableableValueTest, CountsTokens) {
    DisableableValue v;
    EXPECT_TRUE(v.enabled());
    auto a = v.AddDisabler("menu");
    auto b = v.AddDisabler();
    EXPECT_TRUE(v.disabled());
    EXPECT_FALSE(static_cast<bool>(v));
    // Tokens are listed in the order they were added, each followed by a separator, including the
    // last; a missing reason leaves the brackets empty.
    EXPECT_EQ(v.ToString(), "Disabler[menu], Disabler[], ");
    a->Destroy();
    EXPECT_TRUE(v.disabled());
    // Destroying a token again removes nothing more, so b's token still counts and the value stays
    // disabled.
    a->Destroy();
    EXPECT_EQ(v.count(), 1u);
    b->Destroy();
    EXPECT_TRUE(v.enabled());
}

TEST(DisableableValueTest, TokensMayOutliveTheValue) {
    std::shared_ptr<Disabler> token;
    {
        DisableableValue v;
        token = v.AddDisabler("x");
    }
    // The value is gone but the token is still held here, so Destroy must work without reaching
    // back into it.
    token->Destroy();
}

TEST(EnableableValueTest, CountsTokens) {
    EnableableValue v;
    EXPECT_FALSE(v.enabled());
    auto a = v.AddEnabler("power");
    EXPECT_TRUE(v.enabled());
    EXPECT_EQ(v.ToString(), "Enabler[power], ");
    a->Destroy();
    EXPECT_TRUE(v.disabled());
}

class SmoothFloatTest : public quarb_test::EngineTest {};

TEST_F(SmoothFloatTest, FollowsItsTargetAndSnaps) {
    Frames(2);
    SmoothFloat f(0.0f, 0.1f);
    f.SetTarget(10.0f);
    float last = f;
    for (int i = 0; i < 30; ++i) {
        f.Update();
        // The value may only rise towards the target and must not overshoot it at any step.
        EXPECT_GE(f.current, last);
        EXPECT_LE(f.current, 10.0f);
        last = f;
    }
    EXPECT_NEAR(f.current, 10.0f, 0.5f);
    f.Snap(3.0f);
    EXPECT_EQ(static_cast<float>(f), 3.0f);
    EXPECT_EQ(f.velocity(), 0.0f);
    SmoothFloat angle(350.0f, 0.1f, engine::Mathf::Infinity, SmoothFloat::DeltaTimeMode::Fixed, true);
    angle.SetTarget(10.0f, true);
    // No Update is called, so SetTarget itself must have moved the value. From 350 to 10 the short
    // way is +20 through 360, so it rises; the plain numeric way would fall by 340.
    EXPECT_GT(angle.current, 350.0f) << "the angle form takes the shorter way";
}

struct Recipe {
    int servings = 1;
    std::vector<std::string> steps;
    // The order of these calls is the order of the keys in the JSON compared below.
    void Serialize(engine::Archive& a) {
        a("servings", servings);
        a("steps", steps);
    }
};

class RecipePrototype : public Prototype<Recipe> {};

TEST(PrototypeTest, EditableDataCloneAndCallbacks) {
    RecipePrototype p;
    EXPECT_TRUE(p.IsNull());
    int changes = 0;
    p.DataChanged.push_back([&](const Recipe&) { ++changes; });
    p.SetData(Recipe{2, {"mix"}});
    EXPECT_TRUE(p.IsNull()) << "not editable";
    p.setEditable(true);
    p.SetData(Recipe{2, {"mix"}});
    // The SetData refused while not editable raised no callback, so only the second one counts.
    EXPECT_EQ(changes, 1);
    Recipe copy = p.Clone();
    EXPECT_EQ(copy.servings, 2);
    EXPECT_EQ(copy.steps, std::vector<std::string>{"mix"});
    EXPECT_EQ(p.SerializeToJson(), R"({"servings":2,"steps":["mix"]})");
    int loads = 0;
    p.DataLoaded.push_back([&](const Recipe& r) { loads += r.servings; });
    p.OnDataLoaded();
    EXPECT_EQ(loads, 2);
    p.ClearData();
    EXPECT_TRUE(p.IsNull());
}

}  // namespace
