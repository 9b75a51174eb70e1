// The older creatures' presentation and body: animator parameters, sound loops, the inert
// spawn control and the procedural legs.
#include "actors/powerups/actor_powerup_module_ninja.h"
#include "ai/older/actor_animation_monster_old.h"
#include "ai/older/actor_sound_monster.h"
#include "ai/older/creature_gait.h"
#include "ai/older/monster_spawning.h"
#include "ai/older/procedural_leg_placement.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/null_audio_backend.h"
#include "older_ai_fixture.h"

namespace {

using Kind = engine::AudioRecord::Kind;

class OlderPresentationTest : public quarb_test::OlderAiTest {
  protected:
    void SetUp() override {
        OlderAiTest::SetUp();
        // The headless engine's null audio.
        audio_ = engine::AudioEngine::Current();
        // The null backend plays nothing but records each call, and the sound test counts those
        // records.
        ASSERT_NE(audio_, nullptr);
        ASSERT_NE(audio_->nullBackend(), nullptr);
        player = Player({-3, 0, 0});
        Frames(2);
        monster = MakeMonster({-6, 0, 0}, quarb_test::MonsterParts(), [this](Monster& m) {
            // The patrol speed of 1.5 is the threshold the move speed test works around.
            m.ai->_monsterPhaseData = {Phase({{"patrolMoveSpeed", 1.5}})};
            animation = m.go->AddComponent<Actor_Animation_MonsterOld>();
            sound = m.go->AddComponent<Actor_Sound_Monster>();
            sound->_inhalingEvent = "event:/SFX/OlderAI/Inhale";
            sound->_slimeMovementEvent = "event:/SFX/OlderAI/MonsterSlime";
            // Both behaviours join the actor's list before the monster wakes, so they can find the
            // brain and the path follower among their siblings.
            m.actor->actorBehaviours.emplace_back(animation);
            m.actor->actorBehaviours.emplace_back(sound);
        });
    }
    // The records add up over the whole test and are not cleared between steps, so an expected
    // count covers everything since the start.
    size_t Records(Kind kind, const std::string& path) const {
        return audio_->nullBackend()->RecordsOf(kind, path).size();
    }
    engine::AudioEngine* audio_ = nullptr;
    Actor* player = nullptr;
    Monster monster;
    Actor_Animation_MonsterOld* animation = nullptr;
    Actor_Sound_Monster* sound = nullptr;
};

TEST_F(OlderPresentationTest, MoveSpeedIs1OnlyAbovePatrolSpeedAndTurnSpeedMapsTheYawChange) {
    // Exactly the patrol speed still counts as patrolling and sends 0; 1.6 is just above it and
    // sends 1.
    monster.path->_moveSpeed = 1.5f;
    animation->UpdateMoveSpeed();
    EXPECT_EQ(animation->moveSpeedSent(), 0.0f);
    monster.path->_moveSpeed = 1.6f;
    animation->UpdateMoveSpeed();
    EXPECT_EQ(animation->moveSpeedSent(), 1.0f);
    // No turning rests at 0.5. Positive degrees raise the value, past 1 at 120, and negative ones
    // lower it, down to 0 at -60.
    const std::pair<float, float> turns[] = {{120.0f, 1.49f}, {0.0f, 0.5f}, {-60.0f, 0.0f}, {30.0f, 0.755f}};
    for (auto [degrees, expected] : turns) {
        monster.path->currentRotationSpeed = degrees;
        animation->UpdateTurnSpeed();
        EXPECT_NEAR(animation->turnSpeedSent(), expected, 1e-4f) << degrees;
    }
}

TEST_F(OlderPresentationTest, TheInhaleLoopStopsOnceAndStepsPlayNoMovementLoop) {
    sound->BeginInhalingReceived();
    // The second call finds the loop already running and must not start another, which would leave
    // one playing after the stop.
    sound->BeginInhalingReceived();
    EXPECT_EQ(Records(Kind::Start, "event:/SFX/OlderAI/Inhale"), 1u);
    sound->EndInhalingReceived();
    sound->EndInhalingReceived();
    EXPECT_EQ(Records(Kind::StopFadeOut, "event:/SFX/OlderAI/Inhale"), 1u);
    sound->_useSteps = true;
    // The monster is set moving first, so the step setting is the one thing keeping the movement
    // loop silent. Clearing it then starts the loop once, not once per frame.
    monster.path->BeginMoving();
    Frames(5);
    EXPECT_EQ(Records(Kind::Start, "event:/SFX/OlderAI/MonsterSlime"), 0u);
    sound->_useSteps = false;
    Frames(2);
    EXPECT_EQ(Records(Kind::Start, "event:/SFX/OlderAI/MonsterSlime"), 1u);
}

TEST_F(OlderPresentationTest, TheSpawnControlIsInertAndItsMeterHonoursTheNinja) {
    int raised = 0;
    // The listener shows that none of the three calls raises the event; the state check after it
    // shows that the monster was not touched directly either.
    MonsterSpawning::monsterSpawnEvent().AddListener(
        Orvak::Common::Utility::SecureEvent<MonsterSpawning::SpawnType>::Bind(
            monster.ai, &raised, [&raised](MonsterSpawning::SpawnType) { ++raised; }));
    MonsterSpawning::SpawnMonster({0, 0, 0}, 0, MonsterSpawning::SpawnType::Object);
    MonsterSpawning::SpawnMonsterNearPlayer(MonsterSpawning::SpawnType::Noise);
    MonsterSpawning::HideMonster();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(monster.ai->currentState, Actor_AI_Base::ActorState::Spawning);
    auto* ninja = player->gameObject()->AddComponent<Actor_PowerupModule_Ninja>();
    ninja->noiseMultiplier = 0.5f;
    player->AddBehaviour(ninja);
    // The meter is static and may carry a value from elsewhere, so the change is measured: 2 times
    // the multiplier of 0.5 adds 1.
    const float before = MonsterSpawning::noiseMeter;
    MonsterSpawning::IncreaseNoiseMeter(2.0f);
    EXPECT_FLOAT_EQ(MonsterSpawning::noiseMeter - before, 1.0f);
}

class OlderLegsTest : public quarb_test::OlderAiTest {
  protected:
    // A mask of 0 matches no layer, so such a leg can find no ground. The foot is an object of its
    // own, not a child, so it does not follow the leg by itself.
    ProceduralLegPlacement* Leg(const glm::vec3& at, uint32_t solid) {
        auto* go = engine::GameObject::Create("Leg");
        go->transform()->setPosition(at);
        auto* leg = go->AddComponent<ProceduralLegPlacement>();
        leg->solidLayer = solid;
        // Stepping is left to the caller, so a step happens when a test or a gait asks for it.
        leg->autoStep = false;
        auto* foot = engine::GameObject::Create("Foot");
        foot->transform()->setPosition(at);
        leg->ikTarget = foot->transform();
        return leg;
    }
};

TEST_F(OlderLegsTest, AStepOnNothingRestsAndOneOnTheFloorLandsThere) {
    auto* overNothing = Leg({-6, 1, 0}, 0u);
    auto* overFloor = Leg({-6, 1, 0}, engine::Layers::GetMask({"Ground"}));
    Frames(1);
    // Place and velocity are the same for both legs, so the layer mask alone explains why one
    // rests and the other reaches the floor a metre below.
    overNothing->worldVelocity = overFloor->worldVelocity = {0, -2, 0};
    overNothing->Step();
    overFloor->Step();
    EXPECT_EQ(overNothing->worldTarget, overNothing->restingPosition());
    EXPECT_NEAR(overFloor->worldTarget.y, 0.0f, 0.3f);
}

TEST_F(OlderLegsTest, FourLegsStepEveryQuarterIntervalForHalfOfItAndAStillGaitStepsNot) {
    engine::GameObject* body = engine::GameObject::Create("Body");
    body->transform()->setPosition({-6, 1, 0});
    CreatureGait gait;
    for (int i = 0; i < 4; ++i)
        gait.legs.emplace_back(Leg({-6, 1, 0}, 0u));
    gait.dynamicGait = false;
    // Four legs share the 0.4 s interval, so one steps every 0.1 s, and each step lasts half the
    // interval, 0.2 s.
    gait.timeBetweenSteps = 0.4f;
    std::vector<float> steps;
    for (int i = 0; i < 60; ++i) {
        const float before = gait.lastStep;
        gait.Steppy(body->transform(), 1.0f);
        // A step shows as a change of lastStep. At 60 frames a second the loop covers one second,
        // room for about ten steps, so asking for eight leaves some slack.
        if (gait.lastStep != before) steps.push_back(gait.lastStep);
        Frames(1);
    }
    ASSERT_GE(steps.size(), 8u);
    // Steps can only fall on a frame, so a gap may miss 0.1 s by about a frame.
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(steps[i] - steps[i - 1], 0.1f, 1.5f * Dt());
    for (auto& leg : gait.legs)
        EXPECT_FLOAT_EQ(leg->stepDuration, 0.2f);
    // This gait keeps the default dynamicGait, and the body has not moved since it was placed. The
    // same legs that stepped on a timer above now take no step, and lastStep stays at 0.
    CreatureGait still;
    still.legs = gait.legs;
    still.Steppy(body->transform(), 3.0f);
    EXPECT_EQ(still.lastStep, 0.0f);
    CreatureGait legless;
    legless.dynamicGait = false;
    legless.Steppy(body->transform(), 1.0f);  // no legs: no step, no division
    EXPECT_EQ(legless.lastStep, 0.0f);
}

}  // namespace
