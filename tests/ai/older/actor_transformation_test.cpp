// The older monster's transformation and the older family member's brain.
#include "ai/older/actor_transformation.h"

#include "actors/player/actor_store_family.h"
#include "ai/family/actor_collect_family.h"
#include "ai/older/actor_ai_family.h"
#include "ai/older/actor_animation_monster_old.h"
#include "ai/older/actor_family_panic.h"
#include "ai/older/monster_phase.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/type_registry.h"
#include "older_ai_fixture.h"
#include "systems/difficulty/difficulty.h"
#include "world/module_objects/vacuumable_slime_fam.h"

namespace {

using State = Actor_AI_Base::ActorState;
using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

// Each call of Transforming points `transformation` at the newest monster, so a test that makes a
// second one reads that one from then on.
class OlderTransformationTest : public quarb_test::OlderAiTest {
  protected:
    void SetUp() override {
        OlderAiTest::SetUp();
        player = Player({-3, 0, 0});
        Frames(2);
    }
    // A monster whose visual root carries the transformation; `phaseTemplate` for its phase.
    Monster Transforming(float popout, const std::string& phaseTemplate = {}) {
        // This setup runs while the monster is still inactive, so the visual, its phases and its
        // sight settings are in place when everything wakes together.
        return MakeMonster({-6, 0, 0}, quarb_test::MonsterParts(), [&](Monster& m) {
            auto* visual = engine::GameObject::Create("Visual");
            visual->transform()->SetParent(m.go->transform(), false);
            transformation = visual->AddComponent<Actor_Transformation>();
            transformation->_popoutDuration = popout;
            m.actor->actorBehaviours.emplace_back(transformation);
            engine::Json phase = {{"patrolDuration", 100}};
            if (!phaseTemplate.empty()) phase["transformationPrefab"] = phaseTemplate;
            // Four phases give indices 0 to 3, one for each tier the collection test sets up.
            m.ai->_monsterPhaseData = {Phase(phase), Phase(phase), Phase(phase), Phase(phase)};
            // With both ranges at 0 the player 3 m away is not seen, so a sighting cannot change
            // the monster's state during a test.
            m.sight->_farVisionRange = 0.0f;
            m.sight->_closeVisionRange = 0.0f;
        });
    }
    float VisualScale() const { return transformation->transform()->localScale().x; }
    Actor* player = nullptr;
    Actor_Transformation* transformation = nullptr;
};

TEST_F(OlderTransformationTest, APopOutFromHalfWayLastsAQuarterSecondFrom1ItLandsAtOnce) {
    auto m = Transforming(0.5f);
    transformation->SpawnReceived(MonsterSpawning::SpawnType::Object);
    // The value behaves as a starting point rather than a length: 0.5 leaves a quarter of a second
    // to run, and 1 leaves nothing. Two frames of tolerance cover the frame on which it starts and
    // the one on which it ends.
    const int frames = FramesUntil([&] { return !transformation->transformationRunning(); });
    EXPECT_NEAR(frames * Dt(), 0.25f, 2 * Dt());
    EXPECT_FLOAT_EQ(VisualScale(), 1.0f);
    engine::Object::Destroy(m.go);
    Frames(1);
    auto at1 = Transforming(1.0f);
    transformation->SpawnReceived(MonsterSpawning::SpawnType::Object);
    // No frame has run since the spawn, so a pop-out starting at 1 must finish inside the call
    // itself, with the monster already moved half a metre from x = -6 to -5.5.
    EXPECT_FALSE(transformation->transformationRunning());
    EXPECT_LT(glm::distance(at1.go->transform()->position(), glm::vec3(-5.5f, 0, 0)), 0.1f);
}

TEST_F(OlderTransformationTest, NoiseAndAutoSpawnsShowAtFullScaleWithoutARoar) {
    for (auto type : {MonsterSpawning::SpawnType::Noise, MonsterSpawning::SpawnType::Auto,
                      MonsterSpawning::SpawnType::Object}) {
        auto m = Transforming(1.0f);
        int roars = 0;
        transformation->roarEvent.AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(transformation, &roars, [&roars] { ++roars; }));
        // The visual is hidden at scale 0 from waking until a spawn arrives; the check after the
        // call then shows that the call itself brought it to full size.
        EXPECT_FLOAT_EQ(VisualScale(), 0.0f);
        transformation->SpawnReceived(type);
        EXPECT_FLOAT_EQ(VisualScale(), 1.0f);
        // With the pop-out set to 1 the Object spawn also ends at once, so its single roar can be
        // counted without running a frame.
        EXPECT_EQ(roars, type == MonsterSpawning::SpawnType::Object ? 1 : 0);
        engine::Object::Destroy(m.go);
        Frames(1);
    }
}

TEST_F(OlderTransformationTest, TwoCollectedFamilyEventsBeforeASpawnJumpTwoPhases) {
    // The tiers map the number of collected members to a phase: none gives 0, one gives 1, two
    // give 2 and three give 3.
    ASSERT_TRUE(
        eng()
            .assets()
            .LoadFromJson(
                {{"assets/test/tiers.json",
                  {{"type", "DifficultyModeData"}, {"id", "tiers"}, {"transformationTiers", {0, 1, 2, 3}}}},
                 {"assets/test/member.json", {{"type", "FamilyMemberData"}}}})
            .ok());
    Difficulty::SetDifficultyMode(eng().assets().Find<DifficultyModeData>("assets/test/tiers.json"));
    auto* store = player->GetBehaviour<Actor_StoreFamily>();
    ASSERT_NE(store, nullptr);
    auto m = Transforming(1.0f);
    auto* member = eng().assets().Find<FamilyMemberData>("assets/test/member.json");
    auto* collect = GameEventDatabase::instance()->collectFamilyEvent.get();
    for (int i = 0; i < 2; ++i) {
        // The same member is added each time, so it is the number of entries that counts, not how
        // many different members there are. The event carries no data, so the store has to be
        // filled before it is raised.
        store->collectedFamilyMembers.emplace_back(member);
        GameEventManager::Invoke(collect, GameEventInfo{});
    }
    // The events only save up increments. The phase stays at 0 until the spawn, which then applies
    // both of them in one go.
    EXPECT_EQ(m.ai->monsterPhaseIndex, 0);
    transformation->SpawnReceived(MonsterSpawning::SpawnType::Auto);
    EXPECT_EQ(m.ai->monsterPhaseIndex, 2);
    // A count past the tiers takes the last tier, logged.
    engine::Log::StartCapture();
    for (int i = 0; i < 5; ++i)
        store->collectedFamilyMembers.emplace_back(member);
    GameEventManager::Invoke(collect, GameEventInfo{});
    EXPECT_TRUE(engine::Log::CapturedContains("past the 4 tiers"));
    engine::Log::StopCapture();
    // Seven entries are beyond the list, so the last tier, 3, is used. The monster is already in
    // phase 2, which leaves one increment waiting for the next spawn.
    EXPECT_EQ(transformation->transformationIncrementBuffer(), 1);
}

TEST_F(OlderTransformationTest, ALoadedPhaseVisualBringsBehavioursThatFindTheirSiblings) {
    auto m = Transforming(1.0f, "templates/older_ai/Phase_Base.json");
    // The animation behaviour is not part of the monster as built, so finding it after the spawn
    // shows that it came with the phase's template.
    EXPECT_EQ(m.actor->GetBehaviour<Actor_Animation_MonsterOld>(), nullptr);
    transformation->SpawnReceived(MonsterSpawning::SpawnType::Auto);
    ASSERT_NE(transformation->currentMonsterPhase.get(), nullptr);
    auto* animation = m.actor->GetBehaviour<Actor_Animation_MonsterOld>();
    ASSERT_NE(animation, nullptr);
    // Any speed above the phase's patrol speed makes the animation send 1. To get there it must
    // have found both the path follower and the brain, though it joined the actor after they had
    // woken.
    m.path->_moveSpeed = m.ai->currentMonsterPhaseData()->patrolMoveSpeed + 1.0f;
    Frames(1);
    EXPECT_EQ(animation->moveSpeedSent(), 1.0f);  // read through the brain it found
    // An escape unloads it again.
    m.ai->ventEscapeEvent.Invoke({-5, 0, 0});
    // The frame gives the unloading time to finish, after which the actor must no longer list the
    // behaviour that came with the visual.
    Frames(1);
    EXPECT_EQ(m.actor->GetBehaviour<Actor_Animation_MonsterOld>(), nullptr);
}

TEST_F(OlderTransformationTest, APhaseTemplateWithoutMonsterPhaseIsDestroyedAndLogged) {
    // This template loads properly but carries no MonsterPhase, so the failure is met after it has
    // been instantiated, and the new object has to be removed again.
    Transforming(1.0f, "templates/module_objects/Puddle.json");
    engine::Log::StartCapture();
    transformation->SpawnReceived(MonsterSpawning::SpawnType::Auto);
    EXPECT_TRUE(engine::Log::CapturedContains("has no MonsterPhase; destroyed"));
    engine::Log::StopCapture();
    EXPECT_EQ(transformation->currentMonsterPhase.get(), nullptr);
}

// A family member's slime with its amount set by the test.
class TestSlimeFam : public Vacuumable_SlimeFam {
    ENGINE_TYPE(TestSlimeFam, Vacuumable_SlimeFam)
  public:
    void Set(float amount) { _vacuumAmt = amount; }
    // The empty override keeps the base class's update from running, so the amount stays exactly
    // as the test set it from one frame to the next.
    void Update() override {}
};
ENGINE_REGISTER_TYPE(TestSlimeFam);

class OlderFamilyTest : public quarb_test::OlderAiTest {
  protected:
    void SetUp() override {
        OlderAiTest::SetUp();
        player = Player({-3, 0, 0});
        Frames(2);
    }
    void Member(const std::function<void()>& setUp = nullptr) {
        go = engine::GameObject::Create("Member");
        go->SetActive(false);
        go->transform()->setPosition({-6, 0, 0});
        auto* actor = go->AddComponent<Actor>();
        auto add = [&](auto* b) {
            actor->actorBehaviours.emplace_back(b);
            return b;
        };
        path = add(go->AddComponent<Actor_Pathfinding>());
        sight = add(go->AddComponent<Actor_Sight>());
        sight->_farVisionRange = 0.0f;
        sight->_closeVisionRange = 0.0f;
        ai = add(go->AddComponent<Actor_AI_Family>());
        panic = add(go->AddComponent<Actor_Family_Panic>());
        collect = add(go->AddComponent<Actor_CollectFamily>());
        slime = go->AddComponent<TestSlimeFam>();
        // The brain and the collection look at the same slime, so one call of Set or
        // VacuumComplete reaches both.
        ai->_vacuumable = slime;
        collect->_vacuumable = slime;
        // The listeners are bound before the object wakes, so the very first state, Spawning, is
        // recorded as well.
        ai->stateChangedEvent.AddListener(Orvak::Common::Utility::SecureEvent<State>::Bind(
            ai, &entered, [this](State s) { entered.push_back(s); }));
        panic->panicEvent.AddListener(
            Orvak::Common::Utility::SecureEvent<>::Bind(panic, &panics, [this] { ++panics; }));
        // A test's own settings come after everything is wired and before activation, which is
        // when the starting state is chosen.
        if (setUp) setUp();
        go->SetActive(true);
    }
    Actor* player = nullptr;
    engine::GameObject* go = nullptr;
    Actor_Pathfinding* path = nullptr;
    Actor_Sight* sight = nullptr;
    Actor_AI_Family* ai = nullptr;
    Actor_Family_Panic* panic = nullptr;
    Actor_CollectFamily* collect = nullptr;
    TestSlimeFam* slime = nullptr;
    std::vector<State> entered;
    int panics = 0;
};

TEST_F(OlderFamilyTest, AVacuumDuringThePopOutIsRunFromAndThePanicRaisedOnce) {
    Member();
    EXPECT_EQ(entered, std::vector<State>{State::Spawning});
    // An amount above 0 counts as being vacuumed and 0 as let go, so raising and clearing it walks
    // the member from Vacuuming to Fleeing.
    slime->Set(0.3f);
    Frames(2);
    EXPECT_EQ(ai->currentState, State::Vacuuming);
    slime->Set(0.0f);
    Frames(2);
    EXPECT_EQ(ai->currentState, State::Fleeing);
    slime->Set(0.3f);
    Frames(2);
    slime->Set(0.0f);
    Frames(2);
    EXPECT_EQ(panics, 1);  // Vacuuming, Fleeing, Vacuuming, Fleeing: one run of panic
}

TEST_F(OlderFamilyTest, AFinishedVacuumHandsItToTheCollection) {
    Member();
    slime->Set(0.5f);
    Frames(2);
    // The amount stays at 0.5 here; the completion call, not a full amount, is what moves the
    // member on to Collecting.
    slime->VacuumComplete();
    Frames(2);
    EXPECT_TRUE(collect->isCollecting);
    EXPECT_EQ(ai->currentState, State::Collecting);
}

TEST_F(OlderFamilyTest, AVentReachedWhileSeenEndsInHidingAndTheMemberIsGone2sLater) {
    Member([&] {
        ai->_debug = true;
        ai->debugStartState = State::Escaping;
        // The threshold is larger than the test level, so the vent counts as reached almost at
        // once and no walk is needed.
        path->_destinationCheckThreshold = 100.0f;
        // Sight reaches 20 m all the way round and awareness starts at 1, so the player is seen
        // while the member arrives at the vent.
        sight->_farVisionRange = 20.0f;
        sight->_farFieldOfViewAngle = 360.0f;
        sight->setTargetAwareness(1.0f);
    });
    // The reference turns false once the object is destroyed, where the plain `go` pointer would
    // be left dangling.
    engine::Ref<engine::GameObject> ref(go);
    FramesUntil([&] { return ai->currentState == State::Hiding; }, 10);
    ASSERT_EQ(ai->currentState, State::Hiding);
    // The two waits bracket the 2 s: still there after 1.9 s, gone by 2.1 s.
    Frames(static_cast<int>(1.9f / Dt()));
    EXPECT_TRUE(ref);
    Frames(static_cast<int>(0.2f / Dt()));
    EXPECT_FALSE(ref);
}

TEST_F(OlderFamilyTest, AFleeTimeoutOf0IsLoggedAndTakenAs1sWithoutAHang) {
    // Capturing starts before the member is built, because the message is written while it wakes.
    engine::Log::StartCapture();
    Member([&] {
        ai->_baseFleeTimeout = 0.0f;
        ai->_debug = true;
        ai->debugStartState = State::Fleeing;
    });
    EXPECT_TRUE(engine::Log::CapturedContains("_baseFleeTimeout is 0; 1 s is used"));
    engine::Log::StopCapture();
    // The states entered on waking are dropped, so what is counted are the flights begun again by
    // the timeout.
    entered.clear();
    // With 1 s in place of 0, timeouts fall near 1 s and 2 s, so 2.05 s holds exactly two. Taken
    // as 0, a flight would end the moment it began.
    Frames(static_cast<int>(2.05f / Dt()));
    EXPECT_EQ(entered.size(), 2u);  // one fresh flee a second
}

}  // namespace
