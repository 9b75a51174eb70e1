/*
 * Throws a cupcake and spends one item for it. On the drop button UpdateBehaviour checks the item
 * and CanThrow, then asks Actor_Powerups to start the cupcake power-up; the use event calls
 * OnCupcakeUsed before CreatePowerup returns, and that calls Throw. The counter thrown_ carries
 * the outcome back to UpdateBehaviour. AssignActorReferences has to run first, since it finds both
 * behaviours and adds the listener that TerminateBehaviour removes.
 */
#include "actors/powerups/actor_cupcake.h"

#include <glm/gtc/quaternion.hpp>

#include "actors/player/actor_hide.h"
#include "actors/player/actor_holding.h"
#include "actors/player/actor_input.h"
#include "actors/powerups/actor_powerups.h"
#include "common/spine/game_state.h"
#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/powerup_data.h"
#include "world/interactables/interactable_cupcake.h"

ENGINE_REGISTER_TYPE(Actor_Cupcake);

void Actor_Cupcake::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("cupcakePrefab", cupcakePrefab);
    a("throwCupcakePos", throwCupcakePos);
    a("throwVelocity", throwVelocity);
    a("powerupData", powerupData);
}

void Actor_Cupcake::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    input_ = GetBehaviour<Actor_Input>();
    powerup_ = GetBehaviour<Actor_Powerups>();
    if (auto* p = powerup_.get()) p->powerupUsedEvent.AddListener(this, &Actor_Cupcake::OnCupcakeUsed);
}

void Actor_Cupcake::TerminateBehaviour() {
    if (auto* p = powerup_.get()) p->powerupUsedEvent.RemoveListener(this, &Actor_Cupcake::OnCupcakeUsed);
}

bool Actor_Cupcake::CanThrow() const {
    if (GameState::gameState != GameState::State::Gameplay ||
        GameState::gameplaySubstate != GameState::GameplaySubstate::FreeRoam)
        return false;
    // An actor without Actor_Hide or Actor_Holding counts as not hiding or not holding, so a
    // missing behaviour does not block the throw.
    if (auto* hide = GetBehaviour<Actor_Hide>(); hide && hide->hidingState() != Actor_Hide::HidingState::None)
        return false;
    if (auto* holding = GetBehaviour<Actor_Holding>(); holding && holding->IsHolding()) return false;
    return true;
}

void Actor_Cupcake::UpdateBehaviour() {
    auto* in = input_.get();
    auto* system = in ? in->inputSystem_Character() : nullptr;
    if (!system || !system->dropCupCake.onDown() || !powerupData || !powerup_) return;
    if (!Inventory::HasItem(powerupData->id) || !CanThrow()) return;
    // The count is compared around the call: 3 before and 4 after spends one item, 3 and 3 spends
    // none. The result of CreatePowerup would not do, as it is also true when Throw gave up early.
    const int before = thrown_;
    powerup_->CreatePowerup(powerupData.get());
    // Spent only when the use event threw one: a missing database entry or a failed throw keeps it.
    if (thrown_ > before) Inventory::RemoveItem(powerupData->id, 1);
}

void Actor_Cupcake::OnCupcakeUsed(PowerupData* data) {
    // The event is raised for other power-ups too, so the ids are compared and a different one is
    // ignored.
    if (!data || !powerupData || data->id != powerupData->id) return;
    Throw();
}

void Actor_Cupcake::Throw() {
    if (!cupcakePrefab) {
        engine::Log::Error("Actor_Cupcake: cupcakePrefab: none; no cupcake thrown");
        return;
    }
    auto* from = throwCupcakePos.get();
    // Without a throw point the cupcake starts from the actor's own transform.
    if (!from && actor) from = actor->transform();
    if (!from) return;
    auto* go = engine::Engine::Current().scenes().Instantiate(cupcakePrefab->path(), from->position(),
                                                              glm::quat(1, 0, 0, 0));
    if (!go) {
        engine::Log::Error("Actor_Cupcake: cupcakePrefab: {} could not be made", cupcakePrefab->path());
        return;
    }
    // Counted as soon as the object exists, even if it has no rigidbody to push.
    ++thrown_;
    engine::Log::Info("Actor_Cupcake: cupcake thrown");
    auto* cupcake = go->GetComponent<Interactable_Cupcake>();
    engine::Rigidbody* rb = cupcake ? cupcake->rb() : go->GetComponent<engine::Rigidbody>();
    // As an impulse, throwVelocity is divided by the mass: 5 gives a body of mass 2 a speed of
    // 2.5.
    if (rb) rb->AddForce(from->forward() * throwVelocity, engine::ForceMode::Impulse);
}
