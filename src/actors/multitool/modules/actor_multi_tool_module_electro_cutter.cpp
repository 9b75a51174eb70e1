/*
 * Holds the player in place for a set time and then cuts the targeted wire. UseModule filters the
 * press, DetectWire raises the start event and sets cutting_, and CutWireRoutine does the timed
 * part. cutting_ blocks further presses until the routine clears it at its end or Caught does so
 * early. The sound loop is silent during the cut and resumes afterwards if the module is still
 * selected.
 */
#include "actors/multitool/modules/actor_multi_tool_module_electro_cutter.h"

#include "actors/input/input_system_character.h"
#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/actor_input.h"
#include "actors/player/actor_player_movement.h"
#include "ai/monster/actor_caught.h"
#include "engine/core/archive.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "world/puzzles/module_object_wire_controller.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule_ElectroCutter);

void Actor_MultiToolModule_ElectroCutter::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("ambientCutterFxPrefab", ambientCutterFxPrefab);
    a("cutWireWaitTime", cutWireWaitTime);
    a("enableFxWaitTime", enableFxWaitTime);
}

void Actor_MultiToolModule_ElectroCutter::AssignActorReferences(Actor* newActor) {
    Actor_MultiToolModule::AssignActorReferences(newActor);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    // Made once and kept hidden; a repeated call finds cutterFx_ set and leaves it alone.
    if (!cutterFx_ && tool) {
        cutterFx_ = InstantiateFx(ambientCutterFxPrefab, tool->electroCutter.get(), "ambientCutterFxPrefab");
        if (cutterFx_) {
            cutterFx_->transform()->setLocalPosition({0.0f, -0.034f, -0.02f});
            cutterFx_->SetActive(false);
        }
    }
    if (auto* caught = GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this, &Actor_MultiToolModule_ElectroCutter::Caught);
}

void Actor_MultiToolModule_ElectroCutter::SetModuleState(bool state) {
    Actor_MultiToolModule::SetModuleState(state);
    // The effect goes off on selection too, so it appears only once enableFxWaitTime has passed.
    if (auto* fx = cutterFx_.get()) fx->SetActive(false);
    SetSoundLoopActive(state);
    if (state)
        StartWaitAndCall(enableFxWaitTime, [this] {
            if (auto* fx = cutterFx_.get()) fx->SetActive(true);
        });
}

void Actor_MultiToolModule_ElectroCutter::UseModule() {
    auto* tool = multiTool();
    auto* input = input_.get();
    if (!tool || !tool->actionAvailable() || cutting_ || Hiding() || !input ||
        !input->inputSystem_Character())
        return;
    if (input->inputSystem_Character()->useModule.onDown())
        if (auto* r = fPSRaycaster_.get()) DetectWire(r->GetTarget());
}

void Actor_MultiToolModule_ElectroCutter::DetectWire(ModuleObject* target) {
    auto* wire = dynamic_cast<ModuleObject_WireController*>(target);
    if (!wire || wire->destroyRequested() || !wire->wireActive()) return;
    engine::Log::Info("{}", wire->gameObject()->name());
    if (auto* tool = multiTool()) tool->StartActionCooldown();
    // Set before the routine starts, so a listener of the event already sees cutting() as true.
    cutting_ = true;
    useElectroCutterEvent.Invoke();
    StartCutWireRoutine(wire);
}

void Actor_MultiToolModule_ElectroCutter::StartCutWireRoutine(ModuleObject_WireController* wire) {
    if (cutRoutine_.running()) return;
    cutRoutine_ = StartCoroutine(CutWireRoutine(wire));
}

engine::Routine Actor_MultiToolModule_ElectroCutter::CutWireRoutine(
    engine::Ref<ModuleObject_WireController> wire) {
    PlayOneShot(startSFXString);
    SetSoundLoopActive(false);
    auto* movement = playerMovement_.get();
    const auto* yaw = movement ? movement->yawRotator() : nullptr;
    // The pose is read once, before the first wait; every later hold writes this same pose back,
    // so movement and looking around during the cut are undone.
    const glm::vec3 position = yaw ? yaw->position() : transform()->position();
    const float yawAngle = movement ? movement->currentYaw() : 0.0f;
    const float pitchAngle = movement ? movement->currentPitch() : 0.0f;
    // Capturing by reference works across the waits because these locals live in the coroutine's
    // frame, which lasts as long as the routine.
    auto hold = [&] {
        if (auto* m = playerMovement_.get()) m->OverridePosition(position, yawAngle, pitchAngle);
    };
    for (float timer = 0.0f; timer < 1.0f;) {
        hold();
        // The timer is a fraction of the cut: with a 2 s wait, a 0.02 s frame adds 0.01. A wait of
        // zero or less ends the loop after one frame.
        timer = cutWireWaitTime > 0.0f ? timer + engine::Time::deltaTime() / cutWireWaitTime : 1.0f;
        co_await engine::WaitNextFrame{};
    }
    if (active) SetSoundLoopActive(true);
    hold();
    // The wire may have been destroyed during the wait; the cut is then skipped, but the state
    // below is still cleared so that the tool can be used again.
    if (auto* w = wire.get()) w->CutWire();
    cutting_ = false;
    cutRoutine_ = engine::Coroutine();
}

void Actor_MultiToolModule_ElectroCutter::Caught() {
    // A stopped routine never reaches its own cleanup, so the handle and the flag are reset here;
    // otherwise cutting_ would block every later press.
    if (cutRoutine_) StopCoroutine(cutRoutine_);
    cutRoutine_ = engine::Coroutine();
    cutting_ = false;
}

void Actor_MultiToolModule_ElectroCutter::OnDestroy() {
    Actor_MultiToolModule::OnDestroy();
    if (auto* fx = cutterFx_.get()) engine::Object::Destroy(fx);
}
