#pragma once
// The navigation test level (two rooms joined by a doorway link) with the player from its
// template standing still, and the older monster and family member built in code from the
// behaviours a test asks for, with phase data of its own.
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/input/input_controller_character_editor.h"
#include "actors/player/actor_hide.h"
#include "actors/player/actor_player_movement.h"
#include "ai/older/actor_catch.h"
#include "ai/older/actor_eat_cupcake.h"
#include "ai/older/actor_monster_ai_old.h"
#include "ai/older/actor_pathfinding.h"
#include "ai/older/actor_sight.h"
#include "ai/older/monster_phase_data.h"
#include "engine/core/asset_database.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"
#include "support/door_level_fixture.h"
#include "world/interactables/interactable_hiding_spot.h"

namespace quarb_test {

// Which behaviours a monster built in code carries.
struct MonsterParts {
    bool controller = true;
    bool path = true;
    bool sight = true;
    bool catcher = false;
    bool eat = false;
};

class OlderAiTest : public DoorLevelTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        DoorLevelTest::SetUp();
        engine::PhysicsWorld::Get();
        Build();
        Frames(1);
    }

    // The player from its template, its keyboard off, standing where `feet` is.
    Actor* Player(const glm::vec3& feet) {
        auto* go = scenes().Instantiate("templates/Player.json", feet, glm::quat(1, 0, 0, 0));
        EXPECT_NE(go, nullptr);
        go->GetComponent<InputController_Character_Editor>()->setEnabled(false);
        return go->GetComponent<Actor>();
    }
    // Takes the player into a hiding spot where it stands: `Transitioning` at once, `Hidden`
    // once the quick way in has ended.
    Actor_Hide* HidePlayer(bool untilHidden, float speed = 100.0f) {
        auto* hide = Actor_Player::player->GetBehaviour<Actor_Hide>();
        EXPECT_NE(hide, nullptr);
        auto* go = engine::GameObject::Create("Spot");
        go->transform()->setPosition(Actor_Player::player->transform()->position());
        auto* spot = go->AddComponent<Interactable_HidingSpot>();
        spot->_hidePos = go->transform();
        hide->hideSpeed = speed;
        hide->Hide(spot);
        if (untilHidden)
            for (int i = 0; i < 120 && hide->hidingState() != Actor_Hide::HidingState::Hidden; ++i)
                Frames(1);
        return hide;
    }
    static engine::CharacterController* PlayerController() {
        return Actor_Player::player->GetBehaviour<Actor_PlayerMovement>()->characterController();
    }

    // A phase of the tests' own (the monster's template data is the designers').
    MonsterPhaseData* Phase(engine::Json fields = engine::Json::object()) {
        static int n = 0;
        const std::string path = "assets/test/phase" + std::to_string(++n) + ".json";
        fields["type"] = "MonsterPhaseData";
        auto s = eng().assets().LoadFromJson({{path, fields}});
        EXPECT_TRUE(s.ok()) << s.error();
        return eng().assets().Find<MonsterPhaseData>(path);
    }

    // A pose asset of the test's own.
    PositionData* Pose(const glm::vec3& position, float angle = 0.0f) {
        static int n = 0;
        const std::string path = "assets/test/pose" + std::to_string(++n) + ".json";
        auto s = eng().assets().LoadFromJson({{path,
                                               {{"type", "PositionData"},
                                                {"position", {position.x, position.y, position.z}},
                                                {"angle", angle}}}});
        EXPECT_TRUE(s.ok()) << s.error();
        return eng().assets().Find<PositionData>(path);
    }

    struct Monster {
        engine::GameObject* go = nullptr;
        Actor* actor = nullptr;
        Actor_MonsterAIOld* ai = nullptr;
        Actor_Pathfinding* path = nullptr;
        Actor_Sight* sight = nullptr;
        Actor_Catch* catcher = nullptr;
        Actor_EatCupcake* eat = nullptr;
    };
    // Built inactive, set up by `setUp`, then woken like a loaded scene object.
    Monster MakeMonster(const glm::vec3& at, MonsterParts parts = MonsterParts(),
                        const std::function<void(Monster&)>& setUp = nullptr) {
        Monster m;
        m.go = engine::GameObject::Create("OldMonster");
        m.go->SetActive(false);
        m.go->setLayer(engine::Layers::NameToLayer("Actor"));
        m.go->transform()->setPosition(at);
        if (parts.controller) {
            auto* c = m.go->AddComponent<engine::CharacterController>();
            c->setRadius(0.4f);
            c->setHeight(1.8f);
            c->setCenter({0, 0.9f, 0});
        }
        m.actor = m.go->AddComponent<Actor>();
        auto add = [&](auto* b) {
            m.actor->actorBehaviours.emplace_back(b);
            return b;
        };
        if (parts.path) m.path = add(m.go->AddComponent<Actor_Pathfinding>());
        if (parts.sight) {
            m.sight = add(m.go->AddComponent<Actor_Sight>());
            m.sight->_layerMask = engine::Layers::GetMask({"Ground", "Player"});
            auto* eye = engine::GameObject::Create("Eye");
            eye->transform()->SetParent(m.go->transform(), false);
            eye->transform()->setLocalPosition({0, 1.5f, 0});
            m.sight->_eye = eye->transform();
        }
        m.ai = add(m.go->AddComponent<Actor_MonsterAIOld>());
        m.ai->_monsterPhaseData = {Phase()};
        m.ai->_spawnLocation = Pose(at);
        m.ai->_roll = nullptr;
        if (parts.catcher) {
            m.catcher = add(m.go->AddComponent<Actor_Catch>());
            m.catcher->_layerMask = engine::Layers::GetMask({"Ground", "Player"});
        }
        if (parts.eat) m.eat = add(m.go->AddComponent<Actor_EatCupcake>());
        if (setUp) setUp(m);
        m.go->SetActive(true);
        return m;
    }
    // Frames until `done` or `limit` frames.
    int FramesUntil(const std::function<bool()>& done, int limit = 1200) {
        int i = 0;
        for (; i < limit && !done(); ++i)
            Frames(1);
        return i;
    }
    static float Dt() { return engine::Time::deltaTime(); }
};

}  // namespace quarb_test
