/*
 * Offers the module lying here to the player's multitool and removes the pickup only if the tool
 * takes it. The pickup's colliders are off during the offer and come back on after a refusal.
 */
#include "world/interactables/interactable_multi_tool_module.h"

#include "actors/framework/actor.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/player/actor_input.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"

ENGINE_REGISTER_TYPE(Interactable_MultiToolModule);

void Interactable_MultiToolModule::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_moduleData", _moduleData);
    a("_modulePrefab", _modulePrefab);
}

void Interactable_MultiToolModule::Interact(Actor* actor) {
    if (!actor || gameObject()->destroyPendingInHierarchy()) return;
    // While the use-module button reads as down the pickup gives way, so working a module and
    // taking one do not happen together.
    if (auto* input = actor->GetBehaviour<Actor_Input>();
        input && input->inputSystem_Character() && input->inputSystem_Character()->useModule.down())
        return;
    auto* tool = actor->GetBehaviour<Actor_MultiTool>();
    if (!tool || !tool->actionAvailable()) return;
    // Out of the way of the drop-point check, for a swap leaves the old module right here.
    auto colliders = gameObject()->GetComponentsInChildren<engine::Collider>();
    std::vector<engine::Collider*> switched;
    for (auto* c : colliders)
        if (c->enabled()) {
            // Only colliders that were on are remembered, so one that was already off stays off
            // after a refused offer.
            c->setEnabled(false);
            switched.push_back(c);
        }
    if (tool->InteractWithModule(_moduleData.get(), transform()->position())) {
        engine::Object::Destroy(gameObject());
        return;
    }
    for (auto* c : switched)
        c->setEnabled(true);
}
