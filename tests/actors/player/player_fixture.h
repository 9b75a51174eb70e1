/*
 * Builds the world for player tests in stages that each test picks itself. SetUp leaves an empty
 * scene; a test then adds boxes, calls Spawn and usually FreeRoam, and from there writes input and
 * advances time through Frames. Spawn fills the pointers that later steps use, so they are null
 * before it, and they only borrow objects of the scene. Hiding spots and extra boxes can be added
 * before or after the player.
 */
#pragma once
// A headless engine with physics, a floor and the player built from its template. The keyboard
// controller is switched off so tests write the input axes themselves.
#include <glm/gtc/quaternion.hpp>

#include "actors/framework/actor.h"
#include "actors/input/input_controller_character_editor.h"
#include "actors/input/input_system_character.h"
#include "actors/player/actor_align.h"
#include "actors/player/actor_camera.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_movement.h"
#include "actors/player/actor_teleport.h"
#include "common/spine/game_state.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/math/quat.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "support/engine_fixture.h"
#include "world/interactables/interactable_hiding_spot.h"

namespace quarb_test {

class PlayerFixture : public EngineTest {
  protected:
    // Asks the base to load the assets, which derived tests look up by path.
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        // Called for its effect alone, the result being unused, before any collider is made.
        engine::PhysicsWorld::Get();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        Frames(1);  // the first frame has no length
    }
    // The size is the full extent, not half of it: a height of 1 centred at y = -0.5 puts the top
    // at 0. The collider is returned so that callers can add components to its object, and the
    // name lets them find it again.
    engine::BoxCollider* Box(const char* name, const glm::vec3& center, const glm::vec3& size,
                             const char* layer = "Ground", bool trigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->setLayer(engine::Layers::NameToLayer(layer));
        go->transform()->setPosition(center);
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->setSize(size);
        box->setIsTrigger(trigger);
        return box;
    }
    // The top lies at y = 0, the height of the default feet position, and reaches 50 m from the
    // origin to each side.
    void Floor() { Box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
    void Spawn(const glm::vec3& feet = {0, 0, 0}) {
        player = scenes().Instantiate("templates/Player.json", feet, glm::quat(1, 0, 0, 0));
        // A failed assert leaves only Spawn, not the calling test, which then goes on with null
        // pointers.
        ASSERT_NE(player, nullptr);
        actor = player->GetComponent<Actor>();
        movement = actor->GetBehaviour<Actor_PlayerMovement>();
        input = actor->GetBehaviour<Actor_Input>();
        teleport = actor->GetBehaviour<Actor_Teleport>();
        align = actor->GetBehaviour<Actor_Align>();
        // Comes from the input behaviour, which therefore has to be looked up first.
        system = input->inputSystem_Character();
        player->GetComponent<InputController_Character_Editor>()->setEnabled(false);
    }
    // A hiding spot at `at` facing `yaw`, its hide point 0.5 m inside and its exit 1 m in front.
    Interactable_HidingSpot* Spot(const char* name, const glm::vec3& at, float yaw = 180.0f,
                                  bool withExit = true) {
        auto* go = engine::GameObject::Create(name);
        // With the default yaw of 180 local +z points towards world -z. A spot at z = 3 thus has
        // its hide point at 3.5 and its exit at 2, facing a player who comes from the origin.
        go->transform()->setPosition(at);
        go->transform()->setRotation(engine::Quat::Euler(0.0f, yaw, 0.0f));
        auto* spot = go->AddComponent<Interactable_HidingSpot>();
        auto* hidePos = engine::GameObject::Create(std::string(name) + "_Hide");
        hidePos->transform()->SetParent(go->transform(), false);
        // Set after parenting, so the offset is measured in the spot's own frame and turns with
        // its yaw.
        hidePos->transform()->setLocalPosition({0, 0, -0.5f});
        hidePos->transform()->setLocalRotation(engine::Quat::Euler(0.0f, 0.0f, 0.0f));
        spot->_hidePos = hidePos->transform();
        // Without an exit, _exitPos keeps whatever the component starts with.
        if (withExit) {
            auto* exitPos = engine::GameObject::Create(std::string(name) + "_Exit");
            exitPos->transform()->SetParent(go->transform(), false);
            exitPos->transform()->setLocalPosition({0, 0, 1.0f});
            spot->_exitPos = exitPos->transform();
        }
        spot->_entryDelay = 0.5f;
        spot->_exitDelay = 0.5f;
        return spot;
    }
    static void FreeRoam() { GameState::ChangeToGameplayState(GameState::GameplaySubstate::FreeRoam); }
    glm::vec3 Feet() const { return player->transform()->position(); }
    static float Dt() { return engine::Time::deltaTime(); }
    // Frames of 1/60 s.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Frames until `done` holds, for at most `seconds`; whether it came to hold.
    template <class F>
    bool RunUntil(F&& done, float seconds) {
        // The condition is tested before each frame and once more after the last. One second gives
        // n = 61 and so 60 frames at most; zero seconds runs no frame and only tests once.
        for (int i = 0, n = static_cast<int>(seconds * 60.0f) + 1; i < n; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    engine::GameObject* player = nullptr;
    Actor* actor = nullptr;
    Actor_PlayerMovement* movement = nullptr;
    Actor_Input* input = nullptr;
    Actor_Teleport* teleport = nullptr;
    Actor_Align* align = nullptr;
    InputSystem_Character* system = nullptr;
};

}  // namespace quarb_test
