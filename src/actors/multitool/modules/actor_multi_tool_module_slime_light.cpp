/*
 * Toggles a light and, while it is on, passes the raycaster's target to DetectLightable at each
 * UseModule call. SetState handles the player's press, while SetModuleState and the caught event
 * go through TurnOffSlimeLight. Both paths meet in Switch, the one place that changes
 * lightActive_, so the event, triggers, effect and sound loop keep in step with it.
 */
#include "actors/multitool/modules/actor_multi_tool_module_slime_light.h"
#include "ai/monster/actor_caught.h"

#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/actor_input.h"
#include "common/debug/hud_debug.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "world/module_objects/module_object_slime_light.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule_SlimeLight);

void Actor_MultiToolModule_SlimeLight::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("eventsToTriggerToggleLight", eventsToTriggerToggleLight);
    a("slimeLightFxPrefab", slimeLightFxPrefab);
}

void Actor_MultiToolModule_SlimeLight::AssignActorReferences(Actor* newActor) {
    Actor_MultiToolModule::AssignActorReferences(newActor);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    if (!slimeLightFx_ && tool) {
        slimeLightFx_ = InstantiateFx(slimeLightFxPrefab, tool->genericFxPos.get(), "slimeLightFxPrefab");
        if (slimeLightFx_) slimeLightFx_->SetActive(false);
    }
    if (auto* caught = GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this,
                                                   &Actor_MultiToolModule_SlimeLight::TurnOffSlimeLight);
}

void Actor_MultiToolModule_SlimeLight::UseModule() {
    auto* input = input_.get();
    if (!input || !input->inputSystem_Character()) return;
    // Shining comes before the toggle and ignores hiding, full hands and the cooldown, which hold
    // back only the press. The call that switches the light on therefore does not shine yet, and
    // the one that switches it off still shines once.
    if (lightActive_) ShineLight();
    auto* tool = multiTool();
    if (!Hiding() && !HandsFull() && input->inputSystem_Character()->useModule.onDown() && tool &&
        tool->actionAvailable())
        SetState();
}

void Actor_MultiToolModule_SlimeLight::ShineLight() {
    HUD_Debug::AddLine("ShiningLight");
    if (auto* r = fPSRaycaster_.get()) DetectLightable(r->GetTarget());
}

void Actor_MultiToolModule_SlimeLight::DetectLightable(ModuleObject* target) {
    auto* message = dynamic_cast<ModuleObject_SlimeLight*>(target);
    // Only a live hidden message reacts; a null target or another kind of object fails the cast.
    if (message && !message->destroyRequested()) message->Light();
}

void Actor_MultiToolModule_SlimeLight::SetState() {
    if (auto* tool = multiTool()) tool->StartActionCooldown();
    Switch(!lightActive_);
    // The start sound belongs to switching on by a press; switching off plays none.
    if (lightActive_) PlayOneShot(startSFXString);
}

// Every change of the light is announced, however it came about, so the tool's gesture, its
// sound and the toggle triggers never stay "on" with the light off.
void Actor_MultiToolModule_SlimeLight::Switch(bool on) {
    // Set before the event, so listeners that ask lightActive() get the new state.
    lightActive_ = on;
    slimeLightActivatedEvent.Invoke(on);
    Orvak::Common::GameEvents::GameEventManager::Execute(eventsToTriggerToggleLight);
    if (auto* fx = slimeLightFx_.get()) fx->SetActive(on);
    SetSoundLoopActive(on);
}

void Actor_MultiToolModule_SlimeLight::SetModuleState(bool state) {
    Actor_MultiToolModule::SetModuleState(state);
    // Selecting the module does not light it; that takes a press.
    if (!state)
        TurnOffSlimeLight();
    else
        StopWaitAndCall();
}

void Actor_MultiToolModule_SlimeLight::TurnOffSlimeLight() {
    // The check keeps a catch or a deselection with the light already off from raising the event
    // and running the toggle triggers again.
    if (lightActive_) Switch(false);
}

void Actor_MultiToolModule_SlimeLight::OnDestroy() {
    Actor_MultiToolModule::OnDestroy();
    if (auto* fx = slimeLightFx_.get()) engine::Object::Destroy(fx);
}
