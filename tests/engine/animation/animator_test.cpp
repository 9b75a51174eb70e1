/*
 * Steps an Animator frame by frame and compares its state, pose, events and log lines with
 * worked-out values. The fixture loads clips and a three-layer controller from in-memory JSON and
 * puts the animator on a Rig/Arm/Tool hierarchy whose names match the curve paths, with an event
 * receiver and a float target beside it. A test sets parameters, runs frames and then reads the
 * state; a parameter has to be set before the frame that should act on it. The later tests start
 * their own engine and use inline JSON or the project's animation data.
 */
#include "engine/animation/animator.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/animation/animated_float_target.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animation_event_registry.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_override_controller.h"
#include "engine/core/asset_database.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "support/engine_fixture.h"

namespace engine {
namespace {

// Counts the events its animator sends it.
class EventCounter : public Behaviour {
    ENGINE_TYPE(EventCounter, Behaviour)
  public:
    void Footstep(const AnimationEvent& e) {
        ++steps;
        lastTime = e.time;
        times.push_back(Time::time());
    }
    void Mark(const std::string& s) { marks += s; }
    int steps = 0;
    float lastTime = -1;
    std::vector<float> times;
    std::string marks;
};
// Clips name their receiver function as a string, and these objects bind the strings to members.
// At namespace scope they are constructed before the tests here run, so the names are known when
// the first clip fires.
const AnimationEventRegistrar<EventCounter> g_footstep("Footstep", &EventCounter::Footstep);
const AnimationEventRegistrar<EventCounter> g_mark("Mark", &EventCounter::Mark);

// A stand-in for a renderer with one material float.
class GlowTarget : public Component, public IAnimatedFloatTarget {
    ENGINE_TYPE(GlowTarget, Component)
  public:
    bool SetAnimatedFloat(const std::string& property, float value) override {
        if (property != "_Glow") return false;
        glow = value;
        return true;
    }
    bool GetAnimatedFloat(const std::string& property, float& value) const override {
        if (property != "_Glow") return false;
        value = glow;
        return true;
    }
    // A rest value that is neither 0 nor the clip's 1, so a half-weighted blend gives a number
    // (0.625) that a blend from zero would not (0.5).
    float glow = 0.25f;
};

// Builds a two-key curve as [time, value, slope, slope]. With both slopes equal to the rise over
// the run, the curve between the keys is a straight line: Linear(0, 10, 0.5, 20) gets a slope of
// 20 and is 15 at 0.25. t0 and t1 must differ, as their difference is the divisor.
Json Linear(float t0, float v0, float t1, float v1) {
    float s = (v1 - v0) / (t1 - t0);
    return Json{{"keys", Json::array({Json::array({t0, v0, s, s}), Json::array({t1, v1, s, s})})}};
}
Json Constant(float v) {
    return Json{
        {"keys", Json::array({Json::array({0.0f, v, 0.0f, 0.0f}), Json::array({1.0f, v, 0.0f, 0.0f})})}};
}
// The path runs by object names from the animator's object down, such as "Arm/Tool"; an empty path
// means the animator's own object.
Json Curve(const char* path, const char* property, Json curve) {
    return Json{{"path", path}, {"property", property}, {"curve", std::move(curve)}};
}

// Durations of 0 make a state change complete within one frame, which lets the tests count frames
// exactly. The order of the transitions matters, since a test reaches Idle to Hold by its index 3.
// Upper and Breath start with weight 0, so they leave the pose to Base until a test raises them.
const char* kController = R"({
  "type": "AnimatorController",
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Held", "type": "bool"},
                 {"name": "Caught", "type": "trigger"}, {"name": "Count", "type": "int"},
                 {"name": "Speed", "type": "float", "default": 1}],
  "layers": [
    {"name": "Base", "defaultState": "Idle",
     "states": [{"name": "Idle", "clip": "animation/test/Idle.json"},
                {"name": "Raise", "clip": "animation/test/Base_Raise.json"},
                {"name": "Lower", "clip": "animation/test/Lower.json"},
                {"name": "Hold", "clip": "animation/test/Hold.json"},
                {"name": "Caught", "clip": "animation/test/Hold.json"},
                {"name": "Counted", "clip": "animation/test/Hold.json"}],
     "transitions": [
       {"from": "Idle", "to": "Raise", "conditions": [{"parameter": "Go", "mode": "if"}], "duration": 0},
       {"from": "Raise", "to": "Lower", "hasExitTime": true, "exitTime": 1, "duration": 0},
       {"from": "Lower", "to": "Idle", "hasExitTime": true, "exitTime": 1, "duration": 0},
       {"from": "Idle", "to": "Hold", "conditions": [{"parameter": "Held", "mode": "if"}], "duration": 0},
       {"from": "Hold", "to": "Idle", "conditions": [{"parameter": "Held", "mode": "ifNot"}], "duration": 0},
       {"from": "Idle", "to": "Counted", "conditions": [{"parameter": "Count", "mode": "greater", "threshold": 2}],
        "duration": 0},
       {"from": "Caught", "to": "Idle", "hasExitTime": true, "exitTime": 0.75, "duration": 0}],
     "anyStateTransitions": [
       {"to": "Caught", "conditions": [{"parameter": "Caught", "mode": "if"}], "duration": 0}]},
    {"name": "Upper", "weight": 0, "defaultState": "Wave",
     "states": [{"name": "Wave", "clip": "animation/test/Wave.json"}]},
    {"name": "Breath", "weight": 0, "blending": "additive", "defaultState": "Breathe",
     "states": [{"name": "Breathe", "clip": "animation/test/Breathe.json"}]}]
})";

class AnimatorTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine_->AddSubsystem(std::make_unique<AnimationSystem>());

        auto clip = [](float length, bool loop, Json curves, Json events = Json::array()) {
            return Json{{"type", "AnimationClip"},
                        {"length", length},
                        {"loop", loop},
                        {"curves", std::move(curves)},
                        {"events", std::move(events)}};
        };
        std::map<std::string, Json> files;
        files["animation/test/Idle.json"] =
            clip(1.0f, true, Json::array({Curve("Arm", "position.y", Constant(0.0f))}),
                 Json::array({Json{{"time", 0.5}, {"function", "Footstep"}}}));
        files["animation/test/Base_Raise.json"] =
            clip(0.5f, false, Json::array({Curve("Arm", "position.y", Linear(0, 0, 0.5f, 1))}));
        // Same length as Base_Raise but from 10 to 20 instead of 0 to 1. The ranges do not
        // overlap, so the arm's height alone tells which clip is playing.
        files["animation/test/Raise_Fast.json"] =
            clip(0.5f, false, Json::array({Curve("Arm", "position.y", Linear(0, 10, 0.5f, 20))}));
        files["animation/test/Lower.json"] =
            clip(0.5f, false, Json::array({Curve("Arm", "position.y", Linear(0, 1, 0.5f, 0))}));
        files["animation/test/Hold.json"] =
            clip(1.0f, true, Json::array({Curve("Arm", "position.y", Constant(2.0f))}));
        files["animation/test/Wave.json"] =
            clip(1.0f, true,
                 Json::array({Curve("Arm/Tool", "rotation.z", Constant(90.0f)),
                              Curve("Arm", "position.y", Constant(4.0f)),
                              Curve("Arm/Tool", "material._Glow", Constant(1.0f))}));
        // Rises from 0 to 1 over one second, so x equals the fraction of the loop that has passed.
        files["animation/test/Breathe.json"] =
            clip(1.0f, true, Json::array({Curve("Arm", "position.x", Linear(0, 0, 1, 1))}));
        files["animation/test/Controller.json"] = ParseJson(kController, "controller").value();
        files["animation/test/Override.json"] = Json{{"type", "AnimatorOverrideController"},
                                                     {"controller", "animation/test/Controller.json"},
                                                     {"overrides", Json::object()}};
        auto s = engine_->assets().LoadFromJson(files);
        EXPECT_TRUE(s.ok()) << s.error();

        rig_ = GameObject::Create("Rig");
        arm_ = GameObject::Create("Arm");
        arm_->transform()->SetParent(rig_->transform());
        tool_ = GameObject::Create("Tool");
        tool_->transform()->SetParent(arm_->transform());
        glow_ = tool_->AddComponent<GlowTarget>();
        counter_ = rig_->AddComponent<EventCounter>();
        animator_ = rig_->AddComponent<Animator>();
        animator_->setRuntimeAnimatorController(controller());
        engine_->RunFrame();  // the first frame has no time in it
    }
    AnimatorController* controller() {
        return engine_->assets().Find<AnimatorController>("animation/test/Controller.json");
    }
    AnimationClip* clip(const char* name) {
        return engine_->assets().Find<AnimationClip>(std::string("animation/test/") + name + ".json");
    }
    std::string state(int layer = 0) { return animator_->GetCurrentAnimatorStateInfo(layer).name; }
    float armY() { return arm_->transform()->localPosition().y; }
    // Converts to frames of 1/60 s. Rounding matters: a product such as 0.2f * 60 may fall
    // slightly beside the whole number, and a plain cast could lose a frame.
    void Seconds(float s) { engine_->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }

    GameObject *rig_, *arm_, *tool_;
    GlowTarget* glow_;
    EventCounter* counter_;
    Animator* animator_;
};

struct Step {
    const char* what;
    std::function<void(Animator&)> act;
    int frames;
    const char* expected;
};

// The rows share one animator, so each starts in the state the row before it left, and their order
// is part of the test. A state entered by a transition starts at 0, and a half-second clip then
// needs 30 frames to reach exit time 1.
TEST_F(AnimatorTest, TransitionTable) {
    const Step steps[] = {
        {"rests in the default state", [](Animator&) {}, 1, "Idle"},
        {"a trigger moves on", [](Animator& a) { a.SetTrigger("Go"); }, 1, "Raise"},
        {"exit time at the clip's end", [](Animator&) {}, 30, "Lower"},
        {"and back", [](Animator&) {}, 30, "Idle"},
        {"two sets of a trigger are consumed once",
         [](Animator& a) {
             // Raise begins on frame 1, Lower on 31 and Idle on 61. On frame 62 a second queued
             // trigger would show as Raise again.
             a.SetTrigger("Go");
             a.SetTrigger("Go");
         },
         62, "Idle"},
        {"a held bool keeps its state", [](Animator& a) { a.SetBool("Held", true); }, 120, "Hold"},
        {"an unused trigger waits", [](Animator& a) { a.SetTrigger("Go"); }, 10, "Hold"},
        {"clearing the bool returns", [](Animator& a) { a.SetBool("Held", false); }, 1, "Idle"},
        {"the waiting trigger fires next", [](Animator&) {}, 1, "Raise"},
        {"a reset trigger does nothing",
         [](Animator& a) {
             // This row starts in Raise, so Idle is back after 60 frames. A trigger that survived
             // the reset would lead to Raise on the 61st, and the row would not end in Idle.
             a.SetTrigger("Go");
             a.ResetTrigger("Go");
         },
         62, "Idle"},
        {"int threshold below", [](Animator& a) { a.SetInteger("Count", 2); }, 2, "Idle"},
        {"int threshold above", [](Animator& a) { a.SetInteger("Count", 3); }, 1, "Counted"},
        {"any-state transition", [](Animator& a) { a.SetTrigger("Caught"); }, 1, "Caught"},
        {"not re-entered by itself", [](Animator&) {}, 30, "Caught"},
        {"exit time below one", [](Animator& a) { a.SetInteger("Count", 0); }, 16, "Idle"},
    };
    // The last rows depend on the Hold clip's length of one second: 30 frames in Caught reach 0.5,
    // below the exit time of 0.75, and 16 more reach about 0.77. Count is set to 0 before that
    // exit, as Idle would otherwise move straight on to Counted.
    for (auto& s : steps) {
        s.act(*animator_);
        engine_->RunFrames(s.frames);
        EXPECT_EQ(state(), s.expected) << s.what;
    }
    EXPECT_FALSE(animator_->GetBool("Go"));
}

TEST_F(AnimatorTest, PoseFollowsTheClipAndStateInfo) {
    animator_->SetTrigger("Go");
    engine_->RunFrame();
    // 15 frames are 0.25 s, half of the half-second clip, so both the normalized time and the
    // height on the 0 to 1 line are 0.5.
    Seconds(0.25f);
    auto info = animator_->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Raise"));
    EXPECT_TRUE(info.IsName("Base.Raise"));
    // The frame that takes a transition starts the new state at 0.
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-3f);
    EXPECT_NEAR(armY(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
}

TEST_F(AnimatorTest, CrossFadeBlendsBothStates) {
    // Changes the loaded asset itself. The animator already uses it and picks up the new duration
    // without being given the controller again.
    auto* c = controller();
    c->mutableLayers()[0].transitions[3].duration = 0.5f;  // Idle -> Hold over half a second
    animator_->SetBool("Held", true);
    engine_->RunFrame();
    EXPECT_TRUE(animator_->IsInTransition(0));
    EXPECT_EQ(animator_->GetNextAnimatorStateInfo(0).name, "Hold");
    Seconds(0.25f);
    // Each frame moves the blend by 1/30 and the height by about 0.067, so the tolerance of 0.08
    // allows for one frame either way.
    EXPECT_NEAR(armY(), 1.0f, 0.08f);  // half way from 0 to 2
    Seconds(0.3f);
    EXPECT_FALSE(animator_->IsInTransition(0));
    EXPECT_EQ(state(), "Hold");
    EXPECT_FLOAT_EQ(armY(), 2.0f);
}

TEST_F(AnimatorTest, LayerWeightsBlendOverrideAndAdditiveLayers) {
    int upper = animator_->GetLayerIndex("Upper");
    int breath = animator_->GetLayerIndex("Breath");
    ASSERT_EQ(upper, 1);
    EXPECT_EQ(animator_->GetLayerName(2), "Breath");
    EXPECT_EQ(animator_->GetLayerIndex("Missing"), -1);
    engine_->RunFrame();
    EXPECT_FLOAT_EQ(armY(), 0.0f);
    EXPECT_FLOAT_EQ(glow_->glow, 0.25f);  // the rest value

    animator_->SetLayerWeight(upper, 0.5f);
    engine_->RunFrame();
    EXPECT_FLOAT_EQ(armY(), 2.0f);  // half way to the upper layer's 4
    EXPECT_NEAR(tool_->transform()->localEulerAngles().z, 45.0f, 1e-3f);
    // 0.25 + 0.5 * (1 - 0.25) = 0.625: the base layer does not animate this property, so the blend
    // starts from its rest value.
    EXPECT_FLOAT_EQ(glow_->glow, 0.625f);

    animator_->SetLayerWeight(upper, 0.0f);
    animator_->SetLayerWeight(breath, 0.5f);
    engine_->RunFrame();
    // The normalized time also counts finished loops, so its fraction is what the curve sees: 1.25
    // would give a weighted x of 0.5 * 0.25 = 0.125. The additive layer adds that to a base pose
    // that leaves x at 0.
    float t = animator_->GetCurrentAnimatorStateInfo(breath).normalizedTime;
    EXPECT_NEAR(arm_->transform()->localPosition().x, 0.5f * (t - std::floor(t)), 1e-4f);
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(0), 1.0f);
    animator_->SetLayerWeight(0, 0.0f);  // the base layer always counts whole
    EXPECT_FLOAT_EQ(animator_->GetLayerWeight(0), 1.0f);
}

TEST_F(AnimatorTest, OverrideSwapsAClipWhileTheStatePlays) {
    auto* shared = engine_->assets().Find<AnimatorOverrideController>("animation/test/Override.json");
    ASSERT_NE(shared, nullptr);
    auto aoc = AnimatorOverrideController::CreateCopy(*shared);
    animator_->setRuntimeAnimatorController(aoc.get());
    animator_->SetTrigger("Go");
    engine_->RunFrame();
    Seconds(0.2f);
    ASSERT_EQ(state(), "Raise");
    float before = animator_->GetCurrentAnimatorStateInfo(0).normalizedTime;
    EXPECT_LT(armY(), 1.0f);

    // The slot is named after the base clip it replaces, not after the state Raise that plays it.
    EXPECT_TRUE(aoc->SetOverride("Base_Raise", clip("Raise_Fast")));
    engine_->RunFrame();
    auto info = animator_->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Raise");
    // The swap keeps the play position. It was about 0.4 after 12 frames; one more frame adds 1/30
    // of the clip, giving about 0.433 and a height of 10 + 10 * 0.433 = 14.33 on the new clip.
    EXPECT_NEAR(info.normalizedTime, before + 1.0f / 30.0f, 1e-3f);
    EXPECT_NEAR(armY(), 10.0f + 10.0f * info.normalizedTime, 1e-3f);
    EXPECT_EQ(shared->GetOverride("Base_Raise"), nullptr);  // the shared table is untouched

    Log::StartCapture();
    EXPECT_FALSE(aoc->SetOverride("Nope", clip("Raise_Fast")));
    EXPECT_TRUE(Log::CapturedContains("Nope"));
    Log::StopCapture();
    // Freeing the table leaves the animator without a controller, not with a dangling one.
    aoc.reset();
    engine_->RunFrame();
    EXPECT_EQ(animator_->runtimeAnimatorController(), nullptr);
}

TEST_F(AnimatorTest, EventsFireOncePerPass) {
    Seconds(3.0f);
    EXPECT_EQ(counter_->steps, 3);
    // lastTime is the event's place within the clip, so it stays 0.5 on the third pass and does
    // not become 2.5.
    EXPECT_FLOAT_EQ(counter_->lastTime, 0.5f);
    // A big step over several loops still fires each pass.
    counter_->steps = 0;
    // Advance moves this animator alone, with no engine frame. From 3 s to 5 s it crosses 3.5 and
    // 4.5, hence two steps.
    animator_->Advance(2.0f);
    EXPECT_EQ(counter_->steps, 2);
    // Leaving the state stops them.
    animator_->SetBool("Held", true);
    counter_->steps = 0;
    Seconds(2.0f);
    EXPECT_EQ(counter_->steps, 0);
}

TEST_F(AnimatorTest, EventWithoutReceiverLogsOnce) {
    counter_->setEnabled(false);
    Log::StartCapture();
    Seconds(2.5f);
    EXPECT_EQ(Log::CapturedCount("has no receiver"), 1);
    Log::StopCapture();
}

TEST_F(AnimatorTest, EventsPassTheirArgument) {
    auto* c = clip("Hold");
    c->AddEvent({0.0f, "Mark", "a", 0, 0});
    c->AddEvent({0.5f, "Mark", "b", 0, 0});
    animator_->SetBool("Held", true);
    // Of the 72 frames the first enters Hold at 0 and fires "a"; the other 71 pass "b" at 0.5 and
    // "a" again at 1.0, and stop short of the next "b" at 1.5.
    Seconds(1.2f);
    EXPECT_EQ(counter_->marks, "aba");  // the start of the state counts, and each loop
}

TEST_F(AnimatorTest, SpeedScalesTimeAndZeroFreezes) {
    animator_->setSpeed(2.0f);
    animator_->SetTrigger("Go");
    engine_->RunFrame();
    // Six frames are 0.1 s of engine time and 0.2 s of clip time at double speed: 0.2 / 0.5 = 0.4.
    Seconds(0.1f);
    EXPECT_NEAR(animator_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.4f, 1e-3f);
    animator_->setSpeed(0.0f);
    float y = armY();
    arm_->transform()->setLocalPosition({0, 99, 0});  // the pose is written back every frame
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(armY(), y);
    animator_->setEnabled(false);
    arm_->transform()->setLocalPosition({0, 99, 0});
    Seconds(0.1f);
    EXPECT_FLOAT_EQ(armY(), 99.0f);  // a disabled animator leaves the pose alone
}

TEST_F(AnimatorTest, UnknownParametersAndStatesAreLoggedOnce) {
    Log::StartCapture();
    animator_->SetTrigger("Jump");
    animator_->SetTrigger("Jump");
    animator_->Play("Nowhere");
    EXPECT_EQ(Log::CapturedCount("\"Jump\""), 1);
    EXPECT_EQ(Log::CapturedCount("\"Nowhere\""), 1);
    Log::StopCapture();
    EXPECT_FALSE(animator_->HasParameter("Jump"));
    EXPECT_TRUE(animator_->HasParameter("Held"));
    // Play takes a normalized start time, and the next frame already moves on from it: 0.5 plus
    // 1/30 of the clip. A transition differs in that its own frame leaves the new state at 0.
    animator_->Play("Raise", 0, 0.5f);
    engine_->RunFrame();
    EXPECT_EQ(state(), "Raise");
    EXPECT_NEAR(armY(), 0.5f + 1.0f / 30.0f, 1e-3f);
}

TEST(AnimatorControllerData, BrokenReferencesAreReportedWithTheirPath) {
    auto engine = quarb_test::StartEngine(quarb_test::TestConfig());
    Engine& e = *engine;
    Log::StartCapture();
    // Holds three faults: a default state and a target that do not exist, and the mode "if" used
    // on a float. The third transition, on the trigger Go, is sound.
    auto s = e.assets().LoadFromJson({{"animation/bad.json", ParseJson(R"({"type": "AnimatorController",
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "F", "type": "float"}],
        "layers": [{"name": "Base", "defaultState": "Missing", "states": [{"name": "A"}, {"name": "B"}],
          "transitions": [{"from": "A", "to": "C"},
                          {"from": "A", "to": "B", "conditions": [{"parameter": "F", "mode": "if"}]},
                          {"from": "A", "to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]}]}]})",
                                                                       "bad")
                                                                 .value()}});
    EXPECT_TRUE(s.ok()) << s.error();
    EXPECT_TRUE(Log::CapturedContains("animation/bad.json: /layers/0/defaultState: no state \"Missing\""));
    EXPECT_TRUE(Log::CapturedContains("animation/bad.json: /layers/0/transitions/0/to: no state \"C\""));
    EXPECT_TRUE(Log::CapturedContains("animation/bad.json: /layers/0/transitions/1/conditions/0/mode"));
    Log::StopCapture();
    auto* ctrl = e.assets().Find<AnimatorController>("animation/bad.json");
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->layers()[0].transitions.size(), 1u);  // only the sound one is kept
}

TEST(AnimationProjectData, LoadsWithTheGame) {
    // Capture begins before the engine starts, because the project's data is loaded during the
    // start.
    Log::StartCapture();
    auto engine = quarb_test::StartEngine(quarb_test::TestConfig(true));
    Engine& e = *engine;
    for (auto& line : Log::Captured())
        EXPECT_LT(line.level, LogLevel::Warning) << line.text;
    Log::StopCapture();
    auto* aoc = e.assets().Find<AnimatorOverrideController>("animation/tool/ToolRig_Override.json");
    ASSERT_NE(aoc, nullptr);
    for (const char* slot : {"Base_ToolIdle", "Base_ToolRaise", "Base_ToolLower"})
        EXPECT_TRUE(aoc->HasSlot(slot)) << slot;
    auto* ctrl = aoc->controller();
    ASSERT_NE(ctrl, nullptr);
    for (const char* p : {"Caught", "WakeUp", "CancelCinematic", "Hiding", "ElectroCutterCut", "PickingLock",
                          "SlimeLightToggle", "FireExHammer", "Sucking", "ChangeTool", "LabLockConnected",
                          "LabLockDisconnected", "Cinematic_2_EnterFoyer", "Cinematic_3_EnterHouse"})
        EXPECT_GE(ctrl->FindParameter(p), 0) << p;
    auto* monster = e.assets().Find<AnimatorController>("animation/monster/Monster.json");
    ASSERT_NE(monster, nullptr);
    for (const char* p : {"Reset", "LookAround", "Scream", "EatPlayer", "EatCupcake", "EnterVent",
                          "SpawnFromObject", "MoveSpeed", "LookDir"})
        EXPECT_GE(monster->FindParameter(p), 0) << p;
    auto* family = e.assets().Find<AnimatorController>("animation/family/Family.json");
    ASSERT_NE(family, nullptr);
    for (const char* p : {"Scream", "RunAway", "Shake", "SuckUpStart", "SuckUpComplete"})
        EXPECT_GE(family->FindParameter(p), 0) << p;
    EXPECT_GE(family->FindLayer("SuckUp"), 0);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Offsets a bone after the animation, as the tool lowering does.
class HeightOffset : public Behaviour {
    ENGINE_TYPE(HeightOffset, Behaviour)
  public:
    // Adds to the position it finds instead of setting one, so it depends on the animator writing
    // the bone again in each frame before LateUpdate. Otherwise the 65 frames of the test would
    // add up to -32.5.
    void LateUpdate() override {
        if (bone) bone->setLocalPosition(bone->localPosition() + glm::vec3(0, -0.5f, 0));
    }
    Transform* bone = nullptr;
};

TEST(ToolRigData, ChangeToolPlaysTheSwappedSlots) {
    auto engine = quarb_test::StartEngine(quarb_test::TestConfig(true));
    Engine& e = *engine;
    e.AddSubsystem(std::make_unique<AnimationSystem>());
    auto* rig = GameObject::Create("Rig");
    auto* height = GameObject::Create("HeightBone");
    height->transform()->SetParent(rig->transform());
    auto* arms = GameObject::Create("Arms");
    arms->transform()->SetParent(height->transform());
    GameObject::Create("Tool")->transform()->SetParent(arms->transform());
    GameObject::Create("CameraBone")->transform()->SetParent(height->transform());
    auto* offset = rig->AddComponent<HeightOffset>();
    offset->bone = height->transform();
    auto* animator = rig->AddComponent<Animator>();

    auto* shared = e.assets().Find<AnimatorOverrideController>("animation/tool/ToolRig_Override.json");
    ASSERT_NE(shared, nullptr);
    auto aoc = AnimatorOverrideController::CreateCopy(*shared);
    animator->setRuntimeAnimatorController(aoc.get());
    auto clip = [&](const char* n) {
        return e.assets().Find<AnimationClip>(std::string("animation/tool/") + n + ".json");
    };
    ASSERT_TRUE(aoc->SetOverride("Base_ToolRaise", clip("Empty_Raise")));
    ASSERT_TRUE(aoc->SetOverride("Base_ToolLower", clip("SlimeVac_Lower")));
    e.RunFrame();
    animator->SetTrigger("ChangeTool");
    e.RunFrame();
    // The transition into Raise has a duration, so after one frame Raise is still the next state
    // and not the current one.
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Raise"));
    e.RunFrames(3);
    aoc->SetOverride("Base_ToolIdle", clip("SlimeVac_Idle"));
    e.RunFrames(60);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Idle");
    EXPECT_NEAR(arms->transform()->localPosition().y, 0.0f, 0.02f);
    // The offset rides on the pose instead of adding up frame after frame.
    EXPECT_FLOAT_EQ(height->transform()->localPosition().y, -0.5f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(AnimatorBlend, MixesTheMotionsAroundTheParameter) {
    auto engine = quarb_test::StartEngine(quarb_test::TestConfig());
    Engine& e = *engine;
    auto clip = [](float length, float value) {
        return Json{{"type", "AnimationClip"},
                    {"length", length},
                    {"loop", true},
                    {"curves", Json::array({Curve("", "position.z", Constant(value))})}};
    };
    // The motions are listed out of order, 1 then 0 then 0.5, so the result must not depend on the
    // order in the file. The layer names no default state either; its single state plays.
    auto s = e.assets().LoadFromJson({{"a/Idle.json", clip(2.0f, 0.0f)},
                                      {"a/Walk.json", clip(1.0f, 1.0f)},
                                      {"a/Run.json", clip(0.5f, 3.0f)},
                                      {"a/Monster.json", ParseJson(R"({"type": "AnimatorController",
            "parameters": [{"name": "MoveSpeed", "type": "float"}],
            "layers": [{"name": "Base", "states": [{"name": "Move", "blendParameter": "MoveSpeed",
              "motions": [{"threshold": 1, "clip": "a/Run.json"}, {"threshold": 0, "clip": "a/Idle.json"},
                          {"threshold": 0.5, "clip": "a/Walk.json"}]}]}]})",
                                                                   "m")
                                                             .value()}});
    ASSERT_TRUE(s.ok()) << s.error();
    auto* go = GameObject::Create("Monster");
    auto* a = go->AddComponent<Animator>();
    a->setRuntimeAnimatorController(e.assets().Find<AnimatorController>("a/Monster.json"));
    struct Case {
        float speed, z, length;
    };
    // Between two thresholds both the pose and the length are mixed: 0.25 lies halfway between
    // Idle at 0 and Walk at 0.5, so z is (0 + 1) / 2 = 0.5 and the length (2 + 1) / 2 = 1.5.
    // Speeds of -1 and 2 lie outside the thresholds and take the nearest motion.
    for (auto [speed, z, length] : {Case{-1, 0, 2}, Case{0, 0, 2}, Case{0.25f, 0.5f, 1.5f}, Case{0.5f, 1, 1},
                                    Case{0.75f, 2, 0.75f}, Case{2, 3, 0.5f}}) {
        a->SetFloat("MoveSpeed", speed);
        // Advance poses the object directly, so this test needs neither the animation system nor
        // an engine frame.
        a->Advance(0.01f);
        EXPECT_NEAR(go->transform()->localPosition().z, z, 1e-4f) << speed;
        EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).length, length, 1e-4f) << speed;
    }
}

}  // namespace
}  // namespace engine
