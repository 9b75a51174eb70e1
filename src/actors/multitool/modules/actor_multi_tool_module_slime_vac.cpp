/*
 * Vacuums for as long as the use button is held and grows noisy when held too long. UseModule
 * starts and ends the vacuuming by the button, passes the raycaster's targets on each frame and
 * shows the effects according to vacuuming_. A separate coroutine measures the time and makes the
 * noise. UpdateBehaviour ends the vacuuming in cases that the button check does not reach, such as
 * hiding or a cinematic.
 */
#include "actors/multitool/modules/actor_multi_tool_module_slime_vac.h"
#include "ai/monster/actor_caught.h"

#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/actor_input.h"
#include "ai/navigation/noise.h"
#include "common/debug/hud_debug.h"
#include "common/spine/game_state.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/render/renderer.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule_SlimeVac);

void Actor_MultiToolModule_SlimeVac::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("vacuumFxPrefab", vacuumFxPrefab);
    a("vacuumNoiseThreshold", vacuumNoiseThreshold);
    a("vacuumConeMaterial", vacuumConeMaterial);
}

void Actor_MultiToolModule_SlimeVac::AssignActorReferences(Actor* newActor) {
    Actor_MultiToolModule::AssignActorReferences(newActor);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    if (!vacuumFx_ && tool) {
        vacuumFx_ = InstantiateFx(vacuumFxPrefab, tool->genericFxPos.get(), "vacuumFxPrefab");
        if (vacuumFx_) vacuumFx_->SetActive(false);
    }
    if (auto* caught = GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this, &Actor_MultiToolModule_SlimeVac::EndVacuuming);
}

void Actor_MultiToolModule_SlimeVac::ShowEffects(bool shown) {
    // This runs with every UseModule call, so each object is switched only when its state differs.
    if (auto* fx = vacuumFx_.get(); fx && fx->activeSelf() != shown) fx->SetActive(shown);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    if (auto* cone = tool ? tool->vacuumCone.get() : nullptr; cone && cone->activeSelf() != shown)
        cone->SetActive(shown);
}

void Actor_MultiToolModule_SlimeVac::SetModuleState(bool state) {
    Actor_MultiToolModule::SetModuleState(state);
    if (!state) {
        // Deselection ends nothing else (no cooldown, no end sound), but leaves no loop behind.
        if (vacuuming_) SetSoundLoopActive(false);
        vacuuming_ = false;
        EndVacuumingTimer();
        ShowEffects(false);
        // Raised on every deselection, even when no vacuuming was going on, so listeners must
        // accept a repeated false.
        vacuumingEvent.Invoke(false);
    } else {
        StopWaitAndCall();
    }
}

void Actor_MultiToolModule_SlimeVac::UseModule() {
    // One frame behind the state change below, as the effect follows the flag.
    if (vacuumFx_) ShowEffects(vacuuming_);
    auto* tool = multiTool();
    auto* input = input_.get();
    // Hiding returns before the button is read, so a release goes unseen here; UpdateBehaviour
    // ends the vacuuming in that case.
    if (!tool || !tool->actionAvailable() || Hiding() || HandsFull() || !input ||
        !input->inputSystem_Character())
        return;
    if (input->inputSystem_Character()->useModule.down()) {
        // The flag, event, loop and timer start only on the first frame of a hold; later frames
        // just vacuum.
        if (!vacuuming_) {
            vacuuming_ = true;
            vacuumingEvent.Invoke(true);
            SetSoundLoopActive(true);
            StartVacuumingTimer();
        }
        Vacuum();
    } else if (vacuuming_) {
        EndVacuuming();
    }
}

void Actor_MultiToolModule_SlimeVac::Vacuum() {
    if (auto* r = fPSRaycaster_.get()) DetectVacuumAll(r->GetAllTargets());
}

void Actor_MultiToolModule_SlimeVac::DetectVacuumAll(const std::vector<ModuleObject*>& targets) {
    for (auto* t : targets)
        DetectVacuumable(t);
}

void Actor_MultiToolModule_SlimeVac::EndVacuuming() {
    // The cooldown makes UseModule return early, so a new hold cannot begin until the tool is
    // available again.
    if (auto* tool = multiTool()) tool->StartActionCooldown();
    vacuuming_ = false;
    vacuumingEvent.Invoke(false);
    SetSoundLoopActive(false);
    PlayOneShot(endSFXString);
    EndVacuumingTimer();
}

void Actor_MultiToolModule_SlimeVac::StartVacuumingTimer() {
    // Stopping the earlier timer first keeps a single one running, and each hold counts from zero.
    EndVacuumingTimer();
    vacuumingTimerRoutine_ = StartCoroutine(VacuumingTimer());
}

void Actor_MultiToolModule_SlimeVac::EndVacuumingTimer() {
    if (vacuumingTimerRoutine_) StopCoroutine(vacuumingTimerRoutine_);
    vacuumingTimerRoutine_ = engine::Coroutine();
}

engine::Routine Actor_MultiToolModule_SlimeVac::VacuumingTimer() {
    float timer = 0.0f;
    bool loud = false;
    // The loop has no exit of its own: it lasts until EndVacuumingTimer stops the coroutine, so
    // every way of ending the vacuuming must call that.
    for (;;) {
        timer += engine::Time::deltaTime();
        // The comparison is strict: with a threshold of 3 s and frames of 0.5 s, the sixth frame
        // reaches 3.0 and stays quiet, and the seventh makes the first noise. The loud flag only
        // limits the log to one line per hold.
        if (timer > vacuumNoiseThreshold) {
            if (!loud)
                engine::Log::Info("{}: vacuuming past {} s: a noise of radius {} every frame", typeName(),
                                  vacuumNoiseThreshold, kNoiseRadius);
            loud = true;
            HUD_Debug::AddLine("making noise: 15f");
            Noise::MakeNoise(transform()->position(), kNoiseRadius);
        }
        co_await engine::WaitNextFrame{};
    }
}

void Actor_MultiToolModule_SlimeVac::UpdateBehaviour() {
    Actor_MultiToolModule::UpdateBehaviour();
    // The vacuuming_ check keeps the cooldown and the end sound from repeating every frame while
    // one of these conditions lasts.
    if (vacuuming_ &&
        (!active || Hiding() || GameState::gameplaySubstate == GameState::GameplaySubstate::Cinematic))
        EndVacuuming();
    if (!active) return;
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    auto* cone = tool && tool->vacuumCone ? tool->vacuumCone->GetComponent<engine::Renderer>() : nullptr;
    // The cone's material is set only when it differs from the module's own, so after the first
    // frame this is normally just a comparison.
    if (auto* m = vacuumConeMaterial.material.get(); cone && m && cone->sharedMaterial() != m)
        cone->setSharedMaterial(m);
}

void Actor_MultiToolModule_SlimeVac::OnDestroy() {
    Actor_MultiToolModule::OnDestroy();
    if (auto* fx = vacuumFx_.get()) engine::Object::Destroy(fx);
    // The cone belongs to the tool: leave it hidden for the next module.
    ShowEffects(false);
}
