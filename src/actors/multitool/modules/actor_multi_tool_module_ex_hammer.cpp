/*
 * Runs a hammer blow against a breakable board as a timed sequence. A press passes through
 * UseModule, ExHammer and DetectHammerable, which sets firing_ and starts HammerRoutine. The
 * routine turns the view, fires, hits the board and releases firing_, and leaves the noise to a
 * separate delayed call. Caught stops the sequence and resets the same state, so a catch before
 * the hit leaves the board alone.
 */
#include "actors/multitool/modules/actor_multi_tool_module_ex_hammer.h"
#include "ai/monster/actor_caught.h"

#include "actors/multitool/actor_fps_raycaster.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/multi_tool_object_reference.h"
#include "actors/player/actor_align.h"
#include "actors/player/actor_input.h"
#include "ai/navigation/noise.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/render/particle_burst.h"
#include "world/module_objects/module_object_breakable_board.h"

ENGINE_REGISTER_TYPE(Actor_MultiToolModule_ExHammer);

void Actor_MultiToolModule_ExHammer::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("eventsToTriggerHitBreakable", eventsToTriggerHitBreakable);
    a("fireExHammerFxPrefab", fireExHammerFxPrefab);
    a("fireExHammerWaitTime", fireExHammerWaitTime);
    a("exHammerAppearWaitTime", exHammerAppearWaitTime);
}

void Actor_MultiToolModule_ExHammer::AssignActorReferences(Actor* newActor) {
    Actor_MultiToolModule::AssignActorReferences(newActor);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    // Made once; the first puff of steam waits for exHammerAppearWaitTime, and later ones come
    // from the end of each blow.
    if (!fireExHammerFx_ && tool) {
        fireExHammerFx_ =
            InstantiateFx(fireExHammerFxPrefab, tool->exHammerSteam.get(), "fireExHammerFxPrefab");
        if (fireExHammerFx_) {
            fireExHammerFx_->transform()->setLocalPosition({0.0f, 0.0f, 0.2f});
            StartWaitAndCall(exHammerAppearWaitTime, [this] { PlaySteam(); });
        }
    }
    if (auto* caught = GetBehaviour<Actor_Caught>())
        caught->playerCaughtStartEvent.AddListener(this, &Actor_MultiToolModule_ExHammer::Caught);
}

void Actor_MultiToolModule_ExHammer::PlaySteam() {
    if (auto* fx = fireExHammerFx_.get())
        if (auto* burst = fx->GetComponentInChildren<engine::ParticleBurst>()) burst->Play();
}

void Actor_MultiToolModule_ExHammer::SetModuleState(bool state) {
    Actor_MultiToolModule::SetModuleState(state);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    // The streamers are part of the tool and are only switched, unlike the steam effect, which
    // this module creates and destroys.
    if (auto* streamers = tool ? tool->exHammerSteamStreamers.get() : nullptr) streamers->SetActive(state);
    if (auto* fx = fireExHammerFx_.get()) fx->SetActive(state);
    SetSoundLoopActive(state);
}

void Actor_MultiToolModule_ExHammer::UseModule() {
    auto* tool = multiTool();
    auto* input = input_.get();
    if (!tool || !tool->actionAvailable() || firing_ || Hiding() || HandsFull() || !input ||
        !input->inputSystem_Character())
        return;
    if (input->inputSystem_Character()->useModule.onDown()) ExHammer();
}

void Actor_MultiToolModule_ExHammer::ExHammer() {
    if (auto* r = fPSRaycaster_.get()) DetectHammerable(r->GetTarget());
}

void Actor_MultiToolModule_ExHammer::DetectHammerable(ModuleObject* target) {
    auto* board = dynamic_cast<ModuleObject_BreakableBoard*>(target);
    if (!board || board->destroyRequested()) return;
    if (auto* tool = multiTool()) tool->StartActionCooldown();
    // Blocks further presses for the whole blow, even if the tool's cooldown runs out sooner.
    firing_ = true;
    StartHammerRoutine(board);
}

void Actor_MultiToolModule_ExHammer::StartHammerRoutine(ModuleObject_BreakableBoard* board) {
    if (hammerRoutine_.running()) return;
    hammerRoutine_ = StartCoroutine(HammerRoutine(board));
}

engine::Routine Actor_MultiToolModule_ExHammer::HammerRoutine(
    engine::Ref<ModuleObject_BreakableBoard> board) {
    // With the defaults, the turn ends and the hammer fires at 0.2 s, the board is hit at 0.5 s
    // and the noise follows at 1.0 s. The hold time passed here is 0.3 + 0.2 = 0.5 s.
    if (auto* scare = scare_.get(); scare && board)
        scare->ScarePlayer(board->transform(), kTurnTime, fireExHammerWaitTime + kTurnTime);
    co_await engine::WaitForSeconds{kTurnTime};
    fireExhammerEvent.Invoke();
    PlayOneShot(startSFXString);
    co_await engine::WaitForSeconds{fireExHammerWaitTime};
    // The board may be gone after the waits. The hit, the wake roll and the noise are then left
    // out, while the triggers, the steam and the reset below still run.
    if (auto* b = board.get()) {
        b->Hit();
        // A draw of 0.10 wakes the monster; one of exactly 0.15 does not.
        if (engine::Random::value() < kWakeChance) Noise::wakeMonsterEvent().Invoke();
        // The position is copied into the delayed call, so the noise does not need the board to
        // exist half a second later.
        const glm::vec3 at = b->transform()->position();
        StartWaitAndCall(kNoiseDelay, [at] { Noise::MakeNoise(at, kNoiseRadius); });
    }
    Orvak::Common::GameEvents::GameEventManager::Execute(eventsToTriggerHitBreakable);
    PlaySteam();
    firing_ = false;
    hammerRoutine_ = engine::Coroutine();
}

void Actor_MultiToolModule_ExHammer::Caught() {
    // The routine is cut off before its last lines, so its handle and flag are reset here; a
    // firing_ left true would refuse every later press.
    if (hammerRoutine_) StopCoroutine(hammerRoutine_);
    hammerRoutine_ = engine::Coroutine();
    firing_ = false;
}

void Actor_MultiToolModule_ExHammer::OnDestroy() {
    Actor_MultiToolModule::OnDestroy();
    if (auto* fx = fireExHammerFx_.get()) engine::Object::Destroy(fx);
    auto* tool = multiTool() ? multiTool()->multiToolObjectReference() : nullptr;
    // The tool owns the streamers, so they are hidden here, not destroyed.
    if (auto* streamers = tool ? tool->exHammerSteamStreamers.get() : nullptr) streamers->SetActive(false);
}
