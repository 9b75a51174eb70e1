/*
 * Runs the small animation components (tweens, wiggle, spin, cable curve, delayed destruction and
 * texture scroll) frame by frame and checks the poses, timers and points they leave behind. Most
 * tests describe a scene in JSON with Obj and hand it to Load, which builds it and runs the frame
 * that starts the components. After that, time is counted in frames of 1/60 s, so expected values
 * can be worked out exactly. Several tests set the time scale to 0 to show that a component
 * follows game time and copes with a frame in which no time passes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "common/animation/bezier_line.h"
#include "common/animation/destroy.h"
#include "common/animation/simple_animation.h"
#include "common/animation/simpler_animation.h"
#include "common/animation/spin_object.h"
#include "common/animation/wiggle.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/animation/line_points_target.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"
#include "engine/math/quat.h"
#include "support/engine_fixture.h"

namespace {

using engine::GameObject;
using engine::Json;

// Takes the place of a line renderer: it keeps the last points it was given, so a test can read
// the curve BezierLine worked out.
class LineStub : public engine::Component, public engine::ILinePointsTarget {
    ENGINE_TYPE(LineStub, engine::Component)
  public:
    void SetLinePoints(const std::vector<glm::vec3>& p) override { points = p; }
    std::vector<glm::vec3> points;
};
// Registration lets the scene JSON create the stub by its type name, as Cable does.
ENGINE_REGISTER_TYPE(LineStub);

class ComponentsTest : public quarb_test::EngineTest {
  protected:
    // Builds one scene from `objects` and runs its first frame.
    engine::Scene* Load(Json objects, const char* sceneName = "Test") {
        auto s = scenes().LoadSceneFromJson(sceneName, Json{{"objects", std::move(objects)}}, "test scene");
        EXPECT_TRUE(s.ok()) << s.error();
        engine_->RunFrame();  // starts the components; no time passes in the first frame
        // A scene that fails to load is reported by the check above and comes back as null, so a
        // caller that needs the scene must test for it.
        return s.ok() ? *s : nullptr;
    }
    GameObject* Find(const char* name) { return GameObject::Find(name); }
    // Rounding keeps a float product just under a whole number from losing a frame: 0.55 s gives
    // 33 frames, and 1.02 s, at 61.2, gives 61.
    void Seconds(float s) { engine_->RunFrames(static_cast<int>(std::lround(s * 60.0f))); }
};

// With the data assets, for the game-event database.
class ComponentsWithAssetsTest : public ComponentsTest {
  protected:
    // The event database is one of the data assets, so without this the reload test would have no
    // event to raise.
    bool loadAssets() const override { return true; }
};

// The id is what references elsewhere in the scene point to, as the cable's `_sourceA` and
// `_sourceB` do with 1 and 2.
Json Obj(int id, const char* name, glm::vec3 pos, Json components) {
    return Json{{"id", id},
                {"name", name},
                {"position", Json::array({pos.x, pos.y, pos.z})},
                {"components", std::move(components)}};
}

TEST_F(ComponentsTest, SimplerAnimationEndsOnTheExactTarget) {
    Load(Json::array({Obj(1, "Door", {0, 0, 0},
                          Json::array({Json{{"type", "SimplerAnimation"},
                                            {"id", 2},
                                            {"_motionType", 1},
                                            {"_animatePosition", true},
                                            {"_startingPosition", {0, 0, 0}},
                                            {"_endingPosition", {2, 0, 0}},
                                            {"_animateRotation", true},
                                            {"_endingRotation", {0, 90, 0}},
                                            {"_animationLength", 2}}}))}));
    auto* anim = Find("Door")->GetComponent<SimplerAnimation>();
    anim->Play();
    // Half of the 2 s length. The tolerance is wide because the easing is left at its default and
    // need not be exactly at its middle value.
    Seconds(1.0f);
    EXPECT_TRUE(anim->playing());
    EXPECT_NEAR(Find("Door")->transform()->position().x, 1.0f, 0.1f);
    // 61 more frames make 121, one past the 120 the animation needs. The end must then be exact:
    // currentTime, which runs from 0 to 1 whatever the length, is held at 1.
    Seconds(1.02f);
    EXPECT_FALSE(anim->playing());
    EXPECT_FLOAT_EQ(anim->currentTime(), 1.0f);
    EXPECT_FLOAT_EQ(Find("Door")->transform()->position().x, 2.0f);
    EXPECT_NEAR(Find("Door")->transform()->eulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(ComponentsTest, SimplerAnimationLoopShowsTheStartPoseOnWrap) {
    // The curve's keys run from 0 to 1 with a slope of 1, so progress is linear. The length of 0.5
    // s is 30 frames, so the 40 frames below contain a wrap.
    Load(Json::array({Obj(1, "Fan", {0, 0, 0},
                          Json::array({Json{{"type", "SimplerAnimation"},
                                            {"_motionType", 1},
                                            {"_loop", true},
                                            {"_playOnStart", true},
                                            {"_animatePosition", true},
                                            {"_endingPosition", {0, 3, 0}},
                                            {"_animationLength", 0.5},
                                            {"_easingCurve", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}}}}}))}));
    auto* anim = Find("Fan")->GetComponent<SimplerAnimation>();
    float last = anim->currentTime();
    for (int i = 0; i < 40; ++i) {
        engine_->RunFrame();
        // Time going backwards marks the wrap. On that frame it must be exactly 0 with the start
        // pose shown; any overshoot is dropped, unlike in SimpleAnimation.
        if (anim->currentTime() < last) {
            EXPECT_FLOAT_EQ(anim->currentTime(), 0.0f);
            EXPECT_FLOAT_EQ(Find("Fan")->transform()->position().y, 0.0f);
            EXPECT_TRUE(anim->playing());
            return;
        }
        last = anim->currentTime();
    }
    // Reached only when the loop ends without a wrap, so an animation that stops or stands still
    // cannot pass unnoticed.
    FAIL() << "never wrapped";
}

TEST_F(ComponentsTest, SimplerAnimationEventNamesItsObject) {
    Load(Json::array({Obj(1, "Cupboard", {0, 0, 0},
                          Json::array({Json{{"type", "SimplerAnimation"},
                                            {"_motionType", 1},
                                            {"_animatePosition", true},
                                            {"_endingPosition", {0, 0, 5}}}})),
                      Obj(3, "Other", {0, 0, 0}, Json::array())}));
    auto* anim = Find("Cupboard")->GetComponent<SimplerAnimation>();
    // The event reaches every listener, so each compares the named object with its own; a
    // different object or null must leave it alone.
    anim->PlaySimplerAnimationEventReceived(Find("Other"), true);
    EXPECT_FALSE(anim->playing());
    anim->PlaySimplerAnimationEventReceived(nullptr, false);
    EXPECT_FALSE(anim->playing());
    anim->PlaySimplerAnimationEventReceived(Find("Cupboard"), true);
    EXPECT_TRUE(anim->playing());
    // The true flag puts it at the end within the call, before any frame runs, while it still
    // reports itself as playing.
    EXPECT_FLOAT_EQ(anim->currentTime(), 1.0f);
    EXPECT_FLOAT_EQ(Find("Cupboard")->transform()->position().z, 5.0f);  // at once
}

// Reloading a scene makes new components, often where the old ones stood in memory; each new
// one must still hear the game event.
TEST_F(ComponentsWithAssetsTest, SimplerAnimationHearsTheGameEventAfterItsSceneIsReloaded) {
    using namespace Orvak::Common::GameEvents;
    auto* db = GameEventDatabase::instance();
    ASSERT_NE(db, nullptr);
    GameEventData* playEvent = db->playSimplerAnimationEvent.get();
    ASSERT_NE(playEvent, nullptr);
    auto room = [] {
        return Json::array({Obj(1, "Cupboard", {0, 0, 0},
                                Json::array({Json{{"type", "SimplerAnimation"},
                                                  {"_motionType", 1},
                                                  {"_animatePosition", true},
                                                  {"_endingPosition", {0, 0, 5}}}}))});
    };
    for (int load = 0; load < 4; ++load) {
        engine::Scene* scene = Load(room(), "Room");
        ASSERT_NE(scene, nullptr);
        auto* anim = Find("Cupboard")->GetComponent<SimplerAnimation>();
        // The new component must start out idle; otherwise the check after the event would prove
        // nothing.
        ASSERT_FALSE(anim->playing());
        GameEventInfo info;
        // The receiver picks the target by this key, so the object has to be stored under exactly
        // this name.
        info.PutObject("AnimationObject", Find("Cupboard"));
        GameEventManager::Invoke(playEvent, info);
        EXPECT_TRUE(anim->playing()) << "load " << load;
        // Find goes by name, so the old room is unloaded before the next load brings in another
        // Cupboard. The frame after it lets the removal settle.
        scenes().UnloadSceneNow(scene);
        Frames(1);
    }
}

TEST_F(ComponentsTest, SimplerAnimationRelativeAndOvershoot) {
    Load(Json::array({Obj(
        1, "Lid", {4, 2, 0},
        Json::array({Json{{"type", "SimplerAnimation"},
                          {"_animatePosition", true},
                          {"_endingPosition", {0, 1, 0}},
                          {"_animationLength", 1},
                          {"_easingCurve", {{"keys", {{0, 0, 0, 0}, {0.5, 1.2, 0, 0}, {1, 1, 0, 0}}}}}}}))}));
    auto* anim = Find("Lid")->GetComponent<SimplerAnimation>();
    // At half time the curve stands at 1.2, and the offset is added to where the lid stood: 2 +
    // 1.2 * 1 = 3.2. Values above 1 are not clamped, so the lid rises past its end and settles at
    // 2 + 1 = 3.
    anim->setCurrentTime(0.5f);
    engine_->RunFrame();  // set from outside: the pose follows
    EXPECT_NEAR(Find("Lid")->transform()->position().y, 3.2f, 1e-4f);
    anim->setCurrentTime(1.0f);
    engine_->RunFrame();
    EXPECT_NEAR(Find("Lid")->transform()->position().y, 3.0f, 1e-4f);
    // The offset has no x part, so the lid keeps its own x of 4 instead of being drawn toward 0.
    EXPECT_FLOAT_EQ(Find("Lid")->transform()->position().x, 4.0f);
}

TEST_F(ComponentsTest, ZeroLengthTweensMakeNoNaN) {
    Load(Json::array({Obj(1, "A", {0, 0, 0},
                          Json::array({Json{{"type", "SimplerAnimation"},
                                            {"_motionType", 1},
                                            {"_animatePosition", true},
                                            {"_endingPosition", {1, 0, 0}},
                                            {"_animationLength", 0}}})),
                      Obj(2, "B", {0, 0, 0},
                          Json::array({Json{{"type", "SimpleAnimation"},
                                            {"_length", 0},
                                            {"_yPosition", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}}}}}))}));
    auto* a = Find("A")->GetComponent<SimplerAnimation>();
    auto* b = Find("B")->GetComponent<Orvak::Common::Utility::SimpleAnimation>();
    // With no time passing and a length of 0, progress would be 0 / 0, which is NaN and would
    // spread into the position. The animations must wait at 0, still playing, instead.
    engine::Time::setTimeScale(0.0f);
    a->Play();
    b->Play();
    engine_->RunFrames(3);
    EXPECT_FLOAT_EQ(a->currentTime(), 0.0f);
    EXPECT_TRUE(a->playing());
    EXPECT_FALSE(std::isnan(Find("A")->transform()->position().x));
    EXPECT_FALSE(std::isnan(b->timer()));
    engine::Time::setTimeScale(1.0f);
    // The first frame with time in it is longer than a length of 0, so both land on their end at
    // once.
    engine_->RunFrame();
    EXPECT_FALSE(a->playing());
    EXPECT_FLOAT_EQ(Find("A")->transform()->position().x, 1.0f);
    EXPECT_FLOAT_EQ(b->timer(), 1.0f);
}

TEST_F(ComponentsTest, SimpleAnimationLoopCarriesTheOvershoot) {
    // One frame of 1/60 s is 0.3 of the animation.
    Load(Json::array({Obj(1, "Bob", {0, 1, 0},
                          Json::array({Json{{"type", "SimpleAnimation"},
                                            {"_loop", true},
                                            {"_length", 1.0 / 60.0 / 0.3},
                                            {"_yPosition", {{"keys", {{0, 0, 1, 1}, {1, 1, 1, 1}}}}}}}))}));
    auto* anim = Find("Bob")->GetComponent<Orvak::Common::Utility::SimpleAnimation>();
    // 0.9 + 0.3 = 1.2, which wraps to 0.2: the excess is kept so that the loop does not lose time.
    // The linear curve then adds 0.2 to the starting height of 1.
    anim->setTimer(0.9f);
    anim->Play();
    engine_->RunFrame();
    EXPECT_NEAR(anim->timer(), 0.2f, 1e-4f);
    EXPECT_NEAR(Find("Bob")->transform()->localPosition().y, 1.2f, 1e-4f);  // relative to where it stood
}

TEST_F(ComponentsTest, SimpleAnimationDisablesItsObjectAtTheEnd) {
    Load(Json::array({Obj(1, "Flash", {0, 0, 0},
                          Json::array({Json{{"type", "SimpleAnimation"},
                                            {"_length", 0.5},
                                            {"_playOnStart", true},
                                            {"_disableObjectAtEnd", true},
                                            {"_xScale", {{"keys", {{0, 1, 0, 0}, {1, 3, 0, 0}}}}}}}))}));
    // 33 frames are three more than the 30 the animation takes, so the end has passed.
    Seconds(0.55f);
    auto* go = Find("Flash");
    EXPECT_EQ(go, nullptr);  // inactive objects are not found
}

TEST_F(ComponentsTest, WiggleWithoutAmplitudeStaysPut) {
    Load(Json::array({Obj(1, "Still", {1, 2, 3},
                          Json::array({Json{{"type", "Wiggle"}, {"_positionFrequency", {1, 1, 1}}}})),
                      Obj(2, "Shaky", {0, 0, 0},
                          Json::array({Json{{"type", "Wiggle"},
                                            {"_positionFrequency", {3, 3, 3}},
                                            {"_positionAmplitude", {0.1, 0, 0}},
                                            {"_rotationFrequency", {2, 2, 2}},
                                            {"_rotationAmplitude", {0, 5, 0}}}}))}));
    float maxX = 0, maxYaw = 0;
    for (int i = 0; i < 120; ++i) {
        engine_->RunFrame();
        // The comparison is exact on purpose: a frequency without an amplitude must add nothing at
        // all, not just a small offset.
        EXPECT_EQ(Find("Still")->transform()->localPosition(), glm::vec3(1, 2, 3));
        auto p = Find("Shaky")->transform()->localPosition();
        EXPECT_EQ(p.y, 0.0f);
        maxX = std::max(maxX, std::abs(p.x));
        // Euler angles may come back as 0 to 360, so a turn of -2 can read as 358; DeltaAngle
        // brings it back to -2 before its size is taken.
        float yaw = engine::Mathf::DeltaAngle(0.0f, Find("Shaky")->transform()->localEulerAngles().y);
        maxYaw = std::max(maxYaw, std::abs(yaw));
    }
    // The lower bounds show that it moves at all, and the upper ones that the amplitude is the
    // furthest it goes from rest.
    EXPECT_GT(maxX, 0.001f);
    EXPECT_LE(maxX, 0.1f);
    EXPECT_GT(maxYaw, 0.01f);
    EXPECT_LE(maxYaw, 5.0f + 1e-3f);
    auto* w = Find("Shaky")->GetComponent<Orvak::Common::Utility::Wiggle>();
    // One frame of about 0.0167 takes the timer past 10000, where it starts again at exactly
    // -10000. The limit keeps the value small enough for a float to still resolve single frames.
    w->setTimer(9999.99f);
    engine_->RunFrame();
    EXPECT_FLOAT_EQ(w->timer(), -10000.0f);
}

TEST_F(ComponentsTest, SpinObjectTurnsInWorldAndSelfSpace) {
    Load(Json::array(
        {Obj(1, "Fan", {0, 0, 0}, Json::array({Json{{"type", "SpinObject"}, {"worldSpin", {0, 90, 0}}}}))}));
    // 90 degrees a second for 60 frames makes a quarter turn.
    Seconds(1.0f);
    EXPECT_NEAR(Find("Fan")->transform()->eulerAngles().y, 90.0f, 0.01f);
    // Another 60 frames with time stopped must add nothing, which shows that the spin is scaled by
    // game time and not counted per frame.
    engine::Time::setTimeScale(0.0f);
    Seconds(1.0f);
    EXPECT_NEAR(Find("Fan")->transform()->eulerAngles().y, 90.0f, 0.01f);
    engine::Time::setTimeScale(1.0f);
}

// The ends stand 4 m apart with handles of 1 m each, and the ids tie the parts together: 5 is the
// stub that receives the points, 1 and 2 are the ends.
Json Cable(float resolution) {
    return Json::array(
        {Obj(1, "A", {0, 0, 0}, Json::array()), Obj(2, "B", {4, 0, 0}, Json::array()),
         Obj(3, "Cable", {0, 0, 0},
             Json::array({Json{{"type", "LineStub"}, {"id", 5}}, Json{{"type", "BezierLine"},
                                                                      {"_lineRenderer", 5},
                                                                      {"_resolution", resolution},
                                                                      {"_sourceA", 1},
                                                                      {"_sourceB", 2},
                                                                      {"_handleDistanceA", 1},
                                                                      {"_handleDistanceB", 1}}}))});
}

TEST_F(ComponentsTest, BezierLineStepsThroughTheCurve) {
    Load(Cable(0.25f));
    engine_->RunFrame();
    auto* line = Find("Cable")->GetComponent<LineStub>();
    // A step of 0.25 visits 0, 0.25, 0.5, 0.75 and 1, which makes five points. The end is then
    // added once more, so the last two are both at B.
    ASSERT_EQ(line->points.size(), 6u);
    EXPECT_EQ(line->points.front(), glm::vec3(0, 0, 0));
    EXPECT_EQ(line->points[4], glm::vec3(4, 0, 0));
    EXPECT_EQ(line->points[5], glm::vec3(4, 0, 0));
    // Both handles point along +Z: the middle of the cable bows out by 3/4 of the handle.
    EXPECT_NEAR(line->points[2].z, 0.75f, 1e-5f);
    // At the middle the weights are 1/8, 3/8, 3/8 and 1/8. The handles have the same x as their
    // ends, so x is 4 * (3/8 + 1/8) = 2.
    EXPECT_NEAR(line->points[2].x, 2.0f, 1e-5f);
}

TEST_F(ComponentsTest, BezierLineWithoutAStepDrawsAChord) {
    // Capturing starts before the load because the load already runs a frame. The message must
    // come once over these four frames, not on each.
    engine::Log::StartCapture();
    Load(Cable(0.0f));
    engine_->RunFrames(3);
    EXPECT_EQ(engine::Log::CapturedCount("_resolution"), 1);
    engine::Log::StopCapture();
    auto* line = Find("Cable")->GetComponent<LineStub>();
    // A step of 0 would never get from one end to the other. Three points are what a step of 1
    // would give: both ends, then the end once more.
    EXPECT_EQ(line->points.size(), 3u);
}

TEST_F(ComponentsTest, DestroyRemovesItsObjectLater) {
    Load(
        Json::array({Obj(1, "Debris", {0, 0, 0}, Json::array({Json{{"type", "Destroy"}, {"_time", 0.5}}}))}));
    // The half second is 30 frames. After 24 the object must still be there, and after 36 it must
    // be gone.
    Seconds(0.4f);
    EXPECT_NE(Find("Debris"), nullptr);
    Seconds(0.2f);
    EXPECT_EQ(Find("Debris"), nullptr);
}

}  // namespace

#include "common/animation/uv_scroll.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "support/engine_fixture.h"

namespace {

class UVScrollTest : public quarb_test::EngineTest {};

TEST_F(UVScrollTest, ScrollsTheRenderersOwnMaterialWithGameTime) {
    scenes().CreateScene("Test");
    auto* go = engine::GameObject::Create("belt");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    auto shared = std::make_unique<engine::Material>("Standard");
    // The renderer is given a material that the test keeps hold of, so it can check afterwards
    // whether the scroll wrote into it.
    r->setSharedMaterial(shared.get());
    auto* scroll = go->AddComponent<Orvak::Common::Utility::UVScroll>();
    scroll->scrollSpeed = {0.5f, -1.0f};
    scroll->myRenderer = r;
    Frames(61);  // one second of game time after the first frame
    // The vector holds the texture's scale in x and y and its offset in z and w. After one second
    // the offset equals the speed: 0.5 and -1. The tolerance allows for about a frame of
    // difference.
    glm::vec4 st = r->material()->GetVector("_MainTex_ST");
    EXPECT_NEAR(st.z, 0.5f, 0.01f);
    EXPECT_NEAR(st.w, -1.0f, 0.02f);
    EXPECT_FALSE(shared->HasProperty("_MainTex_ST"));  // the shared material is untouched
    engine::Time::setTimeScale(0.0f);
    Frames(10);
    // Ten frames without game time must leave the offset where it was.
    EXPECT_NEAR(r->material()->GetVector("_MainTex_ST").z, st.z, 1e-6);
}

}  // namespace
