#pragma once
// The player on a floor, a difficulty mode, a monster whose brain the tests steer, and
// searchables with a target point; content templates are made in code.
#include <memory>
#include <string>

#include "actors/player/actor_store_family.h"
#include "actors/player/player_fixture.h"
#include "ai/monster/actor_monster.h"
#include "ai/monster/actor_monster_ai.h"
#include "engine/core/asset_database.h"
#include "systems/difficulty/difficulty.h"
#include "world/interactables/interactable_searchable.h"
#include "world/module_objects/vacuumable_quarb.h"

namespace quarb_test {

class SearchableFixture : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Floor();
        Spawn();
        FreeRoam();
        mode = static_cast<DifficultyModeData*>(
            eng().assets().Add(std::make_unique<DifficultyModeData>(), "assets/test/mode.json"));
        mode->id = "normal";
        mode->interactableSpawnRates = std::vector<float>(8, 0.0f);
        Difficulty::SetDifficultyMode(mode);
        // Plain content, and an actor that stands in for a family member.
        prop = eng().assets().AddTemplate("templates/test/Prop.json",
                                          engine::Json::parse(R"({"objects": [{"id": 1, "name": "Prop"}]})"));
        member = eng().assets().AddTemplate("templates/test/Member.json", engine::Json::parse(R"({"objects": [
            {"id": 1, "name": "Member", "components": [
              {"type": "Actor", "id": 2, "actorBehaviours": [3]}, {"type": "Actor_FamilyAI", "id": 3}]}]})"));
    }
    Actor_MonsterAI* Monster(bool patrolled) {
        auto* go = engine::GameObject::Create("Monster");
        auto* a = go->AddComponent<Actor>();
        auto* brain = go->AddComponent<Actor_MonsterAI>();
        auto* body = go->AddComponent<Actor_Monster>();
        a->AddBehaviours({brain, body});
        a->AssignActorReferences();
        if (patrolled) {
            brain->ChangeState(Actor_MonsterAI::MonsterState::PatrollingToPoint);
            brain->ChangeState(Actor_MonsterAI::MonsterState::Hidden);
        }
        return brain;
    }
    // A searchable at `at` whose content lands 0.6 m in front of it, 0.5 m up.
    Interactable_Searchable* Searchable(const std::string& name, const glm::vec3& at = {0, 0, 2},
                                        bool withTarget = true) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->setPosition(at);
        auto* s = go->AddComponent<Interactable_Searchable>();
        if (withTarget) {
            auto* target = engine::GameObject::Create(name + "_Target");
            target->transform()->setPosition(at + glm::vec3(0, 0.5f, -0.6f));
            s->_spawnTargetPosition = target->transform();
        }
        return s;
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    DifficultyModeData* mode = nullptr;
    engine::Template* prop = nullptr;
    engine::Template* member = nullptr;
};

}  // namespace quarb_test
