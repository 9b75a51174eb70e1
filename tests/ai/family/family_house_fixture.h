#pragma once
// The monster's small test house with slimed family members built as the templates build them
// (agent on a child object, body, vacuumable, brain, collection and presentation), a player
// with the caught sequence and the family store, and no monster unless a test makes one.
#include <vector>

#include "actors/family/family_member_data.h"
#include "actors/player/actor_store_family.h"
#include "ai/family/actor_collect_family.h"
#include "ai/family/actor_family_ai.h"
#include "ai/family/actor_family_animation.h"
#include "ai/family/actor_family_effects.h"
#include "ai/family/actor_family_member.h"
#include "ai/family/actor_family_sound.h"
#include "engine/core/time.h"
#include "support/monster_house_fixture.h"
#include "world/module_objects/vacuumable_slime_fam.h"

namespace quarb_test {

class FamilyHouseTest : public MonsterHouseTest {
  protected:
    using FS = Actor_FamilyAI::FamilyState;

    void SetUp() override {
        MonsterHouseTest::SetUp();
        Build();
    }

    FamilyMemberData* Data(const std::string& id) {
        // One asset per id: a second at the same path would supersede (and strand) the first.
        const std::string path = "test/family_" + id + ".json";
        if (auto* known = dynamic_cast<FamilyMemberData*>(eng().assets().Find(path))) return known;
        auto* d = AddAsset<FamilyMemberData>(path);
        d->id = id;
        return d;
    }

    // The player at `at` with the family store.
    Actor* MakeFamilyPlayer(glm::vec3 at) {
        Actor* a = MakePlayer(at);
        store = a->gameObject()->AddComponent<Actor_StoreFamily>();
        a->AddBehaviour(store);
        a->AssignActorReferences();
        return a;
    }

    struct Member {
        Actor* actor = nullptr;
        Actor_FamilyAI* ai = nullptr;
        Vacuumable_SlimeFam* vacuumable = nullptr;
        Actor_CollectFamily* collect = nullptr;
        Actor_FamilySound* sound = nullptr;
        Actor_FamilyEffects* effects = nullptr;
        Actor_FamilyAnimation* animation = nullptr;
        std::vector<FS> states;
    };

    // A member of `data` at `at`, released from there towards `spawnEnd` unless `release` is off.
    Member& MakeMember(FamilyMemberData* data, glm::vec3 at, glm::vec3 spawnEnd, bool release = true) {
        auto& m = members_.emplace_back(std::make_unique<Member>());
        auto* go = engine::GameObject::Create("Member");
        go->SetActive(false);
        go->transform()->setPosition(at);
        auto* agentGo = engine::GameObject::Create("Agent");
        agentGo->transform()->SetParent(go->transform(), false);
        auto* agent = agentGo->AddComponent<engine::NavMeshAgent>();
        agent->setRadius(0.25f);
        agent->setAcceleration(20.0f);
        agent->setStoppingDistance(0.3f);
        agent->setAngularSpeed(720.0f);
        auto* meshGo = engine::GameObject::Create("Mesh");
        meshGo->transform()->SetParent(go->transform(), false);
        auto* suck = engine::GameObject::Create("SuckUp");
        suck->transform()->SetParent(go->transform(), false);
        m->vacuumable = suck->AddComponent<Vacuumable_SlimeFam>();
        m->vacuumable->timeToVacuum = 1.0f;
        auto* a = go->AddComponent<Actor>();
        auto* member = go->AddComponent<Actor_FamilyMember>();
        member->_familyMember = data;
        m->ai = go->AddComponent<Actor_FamilyAI>();
        m->ai->_navMeshAgent = agent;
        m->ai->_mesh = meshGo->transform();
        m->ai->_vacuumable = m->vacuumable;
        m->ai->_speedRange = {2.0f, 5.0f};
        m->collect = go->AddComponent<Actor_CollectFamily>();
        m->collect->_vacuumable = m->vacuumable;
        m->animation = go->AddComponent<Actor_FamilyAnimation>();
        m->animation->_vacuumable = m->vacuumable;
        m->effects = go->AddComponent<Actor_FamilyEffects>();
        m->sound = go->AddComponent<Actor_FamilySound>();
        m->sound->_screamEvent = "event:/SFX/Family/Scream";
        m->sound->_pantEvent = "event:/SFX/Family/Pant";
        m->sound->_suckUpEvent = "event:/SFX/Family/SuckUp";
        m->sound->_walkEvent = "event:/SFX/Family/Walk";
        for (ActorBehaviour* b :
             std::vector<ActorBehaviour*>{member, m->ai, m->collect, m->animation, m->effects, m->sound})
            a->actorBehaviours.emplace_back(b);
        Member* raw = m.get();
        m->ai->changeStateEvent.AddListener(
            Actor_FamilyAI::FamilyStateEvent::Bind(m->ai, raw, [raw](FS s) { raw->states.push_back(s); }));
        go->SetActive(true);
        m->actor = a;
        if (release) m->ai->SpawnFamilyMember(at, spawnEnd);
        return *m;
    }

    // Vacuums the member until its slime is complete.
    void VacuumUp(Member& m) {
        for (int i = 0; i < 600 && !m.vacuumable->vacuumComplete(); ++i) {
            m.vacuumable->Vacuuming(nullptr, 1.0f);
            Frames(1);
        }
    }

    static float Now() { return engine::Time::time(); }

    bool RunUntilFamilyState(Member& m, FS s, float seconds) {
        return RunUntil([&] { return m.ai->currentState() == s; }, seconds);
    }

    Actor_StoreFamily* store = nullptr;
    std::vector<std::unique_ptr<Member>> members_;
};

}  // namespace quarb_test
