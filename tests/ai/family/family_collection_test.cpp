// A family member from its template beside the player from its template: the vacuuming stores
// it at once, the flight carries it onto the multitool's nozzle and into the tank, draws it on
// the "FPS" layer from part-way on, announces it once and switches it off with its loops; the
// store keeps each member once and lights its figure; the monster counts revealed members once.
#include <gtest/gtest.h>

#include "actors/family/family_database.h"
#include "actors/multitool/multitool_fixture.h"
#include "actors/player/actor_store_family.h"
#include "ai/family/actor_collect_family.h"
#include "ai/family/actor_family_ai.h"
#include "ai/family/actor_family_member.h"
#include "ai/family/actor_family_sound.h"
#include "ai/monster/actor_monster.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/layers.h"
#include "world/module_objects/vacuumable_slime_fam.h"

namespace {

using FS = Actor_FamilyAI::FamilyState;
using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

int g_collectEvents = 0;
void CountCollect(const GameEventInfo&) {
    ++g_collectEvents;
}

class FamilyCollectionTest : public quarb_test::MultiToolFixture {
  protected:
    void SetUp() override {
        MultiToolFixture::SetUp();
        store = actor->GetBehaviour<Actor_StoreFamily>();
        g_collectEvents = 0;
        GameEventManager::AddListener(GameEventDatabase::instance()->collectFamilyEvent.get(), &CountCollect);
    }
    static FamilyMemberData* Member(const std::string& id) {
        for (auto& m : FamilyDatabase::instance()->familyMembers)
            if (m->id == id) return m.get();
        return nullptr;
    }
    // The member's template in front of the player, released there.
    Actor* Reveal(const std::string& id, float travel = -1.0f) {
        auto* go = scenes().Instantiate(Member(id)->prefab->path(), {0, 0, 2.5f}, glm::quat(1, 0, 0, 0));
        EXPECT_NE(go, nullptr);
        Actor* a = go->GetComponent<Actor>();
        if (travel >= 0.0f) a->GetBehaviour<Actor_CollectFamily>()->_collectTravelAnimationDuration = travel;
        a->GetBehaviour<Actor_FamilyAI>()->SpawnFamilyMember({0, 0, 2.5f}, {0, 1, 2.5f});
        Frames(1);
        return a;
    }
    static Vacuumable_SlimeFam* Slime(Actor* a) {
        return a->GetComponentInChildren<Vacuumable_SlimeFam>(true);
    }
    // Vacuums the member until its slime is complete; false if it never is.
    bool VacuumUp(Actor* a) {
        for (int i = 0; i < 600; ++i) {
            Slime(a)->Vacuuming(nullptr, 1.0f);
            Frames(1);
            if (Slime(a)->vacuumComplete()) return true;
        }
        return false;
    }
    std::vector<std::string> LitFigures() const {
        auto* ref = tool->multiToolObjectReference();
        std::vector<std::string> lit;
        const engine::Ref<engine::GameObject>* figures[] = {
            &ref->Pippet, &ref->Dorra, &ref->Bastel, &ref->Wuffin, &ref->Nubbin, &ref->Rulo, &ref->Jorvi};
        for (size_t i = 0; i < 7; ++i)
            if ((*figures[i])->activeSelf()) lit.push_back(Actor_StoreFamily::FigureIds()[i]);
        return lit;
    }
    Actor_StoreFamily* store = nullptr;
};

TEST_F(FamilyCollectionTest, TheVacuumedMemberIsStoredAtOnceFliesOntoTheNozzleIntoTheTankAndIsSwitchedOff) {
    Actor* m = Reveal("Pippet");
    auto* ai = m->GetBehaviour<Actor_FamilyAI>();
    auto* collect = m->GetBehaviour<Actor_CollectFamily>();
    auto* sound = m->GetBehaviour<Actor_FamilySound>();
    ASSERT_NE(collect->multitoolNozzleTransform(), nullptr);
    int atNozzle = 0;
    float nozzleGap = -1.0f;
    collect->vacuumCompleteEvent.AddListener(
        Orvak::Common::Utility::SecureEvent<>::Bind(collect, &atNozzle, [&] {
            ++atNozzle;
            nozzleGap = glm::distance(m->transform()->position(), collect->_nozzleTransform->position());
        }));

    ASSERT_TRUE(VacuumUp(m));
    EXPECT_EQ(store->collectedFamilyMembers.size(), 1u) << "stored as the vacuuming completes";
    EXPECT_EQ(LitFigures(), std::vector<std::string>{"Pippet"});
    EXPECT_EQ(ai->currentState(), FS::SuckingUp);
    EXPECT_FALSE(ai->navMeshAgent()->gameObject()->activeSelf());
    EXPECT_TRUE(collect->isCollecting);
    const uint64_t pant = sound->pantInstance().id();

    // Part-way through the 0.4 s travel (progress 0.2) it moves to the first-person layer.
    const int fps = engine::Layers::NameToLayer("FPS");
    int frames = 0;
    while (!collect->shiftedLayer() && frames < 60) {
        // The player turns: the member still heads for the nozzle.
        actor->transform()->setEulerAngles({0.0f, 2.0f * static_cast<float>(frames), 0.0f});
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames * (1.0f / 60.0f), 0.08f, 0.02f);
    EXPECT_EQ(m->gameObject()->layer(), fps);
    EXPECT_EQ(Slime(m)->gameObject()->layer(), fps) << "its children too";
    for (int i = 0; i < 60 && atNozzle == 0; ++i)
        Frames(1);
    ASSERT_EQ(atNozzle, 1);
    // Placed by the progress before its last step: beside the nozzle, then held on it.
    EXPECT_LT(nozzleGap, 0.25f);
    Frames(1);
    EXPECT_LT(glm::distance(collect->_toolParentTransform->position(),
                            collect->multitoolNozzleTransform()->position()),
              1e-3f)
        << "the tool parent follows the turning tool";
    // The hang and 0.33 s into the tank.
    for (int i = 0; i < 60 && m->gameObject()->activeSelf(); ++i)
        Frames(1);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(g_collectEvents, 1);
    EXPECT_EQ(atNozzle, 1);
    EXPECT_EQ(store->collectedFamilyMembers.size(), 1u);
    auto* backend = engine::AudioEngine::Current()->nullBackend();
    bool pantStopped = false;
    for (auto& r : backend->RecordsOf(engine::AudioRecord::Kind::StopFadeOut))
        pantStopped = pantStopped || r.instance == pant;
    EXPECT_TRUE(pantStopped) << "no loop plays on after the member";
    EXPECT_FALSE(sound->walkPlaying());
}

TEST_F(FamilyCollectionTest, ATravelOfThreeSecondsNeverMovesTheMemberToTheFirstPersonLayer) {
    Actor* m = Reveal("Bastel", 3.0f);
    const int before = m->gameObject()->layer();
    ASSERT_TRUE(VacuumUp(m));
    auto* collect = m->GetBehaviour<Actor_CollectFamily>();
    for (int i = 0; i < 300 && m->gameObject()->activeSelf(); ++i)
        Frames(1);
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_FALSE(collect->shiftedLayer());
    EXPECT_EQ(m->gameObject()->layer(), before);
    EXPECT_EQ(g_collectEvents, 1);
}

TEST_F(FamilyCollectionTest, WithoutAMultitoolNozzleTheMemberIsCollectedAtOnce) {
    Actor* m = Reveal("Rulo");
    auto* collect = m->GetBehaviour<Actor_CollectFamily>();
    tool->multiToolObjectReference()->genericFxPos = nullptr;
    // Looked up at creation: forget it as a member made before the tool had one would.
    collect->InitializeBehaviour(m);
    ASSERT_TRUE(VacuumUp(m));
    EXPECT_FALSE(m->gameObject()->activeSelf());
    EXPECT_EQ(g_collectEvents, 1);
    EXPECT_EQ(store->collectedFamilyMembers.size(), 1u);
}

TEST_F(FamilyCollectionTest, TheStoreKeepsEachMemberOnceInOrderAndLightsOnlyTheirFigures) {
    EXPECT_TRUE(LitFigures().empty());
    FamilyMemberData* dorra = Member("Dorra");
    FamilyMemberData* jorvi = Member("Jorvi");
    // The brain's call and the game event at the end of the flight.
    store->CollectFamilyMember(dorra);
    GameEventInfo info;
    info.PutObject("FamilyMember", dorra);
    GameEventManager::Invoke(GameEventDatabase::instance()->collectFamilyEvent.get(), info);
    EXPECT_EQ(store->collectedFamilyMembers.size(), 1u);
    EXPECT_EQ(LitFigures(), std::vector<std::string>{"Dorra"});
    store->CollectFamilyMember(jorvi);
    ASSERT_EQ(store->collectedFamilyMembers.size(), 2u);
    EXPECT_EQ(store->collectedFamilyMembers[0].get(), dorra);
    EXPECT_EQ(store->collectedFamilyMembers[1].get(), jorvi);
    EXPECT_EQ(LitFigures(), (std::vector<std::string>{"Dorra", "Jorvi"}));
    EXPECT_TRUE(store->HasFamilyMember(jorvi));
    EXPECT_FALSE(store->HasFamilyMember(Member("Pippet")));
    EXPECT_EQ(Actor_StoreFamily::PlayerCollectedCount(), 2);

    // No data: nothing; an id outside the seven: stored without a figure.
    store->CollectFamilyMember(nullptr);
    auto stranger = std::make_unique<FamilyMemberData>();
    stranger->id = "Cousin";
    store->CollectFamilyMember(stranger.get());
    EXPECT_EQ(store->collectedFamilyMembers.size(), 3u);
    EXPECT_EQ(LitFigures(), (std::vector<std::string>{"Dorra", "Jorvi"}));
}

TEST_F(FamilyCollectionTest, TheMonsterCountsAMemberRevealedTwiceOnce) {
    auto* go = engine::GameObject::Create("Monster");
    go->SetActive(false);
    auto* a = go->AddComponent<Actor>();
    auto* monster = go->AddComponent<Actor_Monster>();
    monster->_transformTriggerMode = Actor_Monster::TransformTriggerMode::FamilySpawned;
    a->actorBehaviours.emplace_back(monster);
    go->SetActive(true);
    Actor* m = Reveal("Wuffin");
    EXPECT_EQ(monster->spawnedFamily(), 1);
    m->GetBehaviour<Actor_FamilyAI>()->TriggerSpawnFamilyGameEvent();
    Frames(1);
    EXPECT_EQ(monster->spawnedFamily(), 1);
    Reveal("Nubbin");
    EXPECT_EQ(monster->spawnedFamily(), 2);
}

}  // namespace
