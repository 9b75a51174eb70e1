/*
 * Drives the tutorial as a small state machine: `_currentEvent` points at the step on screen, and
 * each step keeps its own complete flag. Start subscribes to the world's events and begins the
 * move step; Update polls the player's input for the steps that need it, and the event handlers
 * advance the rest. A step begins through BeginTutorialEvent, which first completes whichever step
 * was current, so a pickup or an opened lock can cut in on another step. The first module change
 * after the swap step begins leads to EndTutorial, and so does a Start with the tutorial mode off.
 */
#include "ui/tutorial/ui_tutorial.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/module_slot.h"
#include "actors/player/actor_input.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "systems/settings/settings.h"
#include "ui/tutorial/ui_tutorial_searchable.h"
#include "ui/ui_templates.h"
#include "world/doors/interactable_cinematic_door.h"
#include "world/module_objects/door_lock_vacuumables.h"

ENGINE_REGISTER_TYPE(UI_Tutorial);

namespace {
// Both events live as long as the program and so outlast the tutorial object; the registered hook
// drops the listeners left on them.
Orvak::Common::Utility::SecureEvent<> g_interactTutorialEvent;
Orvak::Common::Utility::SecureEvent<> g_doorTutorialEvent;
const engine::StaticResetRegistrar g_reset("UI_Tutorial", [] {
    g_interactTutorialEvent.RemoveAllListeners();
    g_doorTutorialEvent.RemoveAllListeners();
});

// Exact comparison with no dead zone: (0, 0.01) counts as input and so finishes the move or aim
// step.
bool NonZero(glm::vec2 v) {
    return v.x != 0.0f || v.y != 0.0f;
}
}  // namespace

Orvak::Common::Utility::SecureEvent<>& UI_Tutorial::interactTutorialEvent() {
    return g_interactTutorialEvent;
}

Orvak::Common::Utility::SecureEvent<>& UI_Tutorial::doorTutorialEvent() {
    return g_doorTutorialEvent;
}

void UI_Tutorial::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_moveTut", _moveTut);
    a("_aimTut", _aimTut);
    a("_interactTut", _interactTut);
    a("_useTut", _useTut);
    a("_doorTut", _doorTut);
    a("_swapTut", _swapTut);
    a("_vacData", _vacData);
}

void UI_Tutorial::Start() {
    // Nothing has been subscribed at this point, so the removals inside EndTutorial find no
    // listeners of this object.
    if (!Settings::data.tutorialMode) {
        EndTutorial();
        return;
    }
    auto* player = Actor_Player::player.get();
    if (!player) engine::Log::Warning("UI_Tutorial: no player; the tutorial waits for nothing");
    // Without a player both references stay null: Update returns early and no pickup is heard, so
    // only an opened door lock can then move the tutorial on from the move step.
    _input = player ? player->GetBehaviour<Actor_Input>() : nullptr;
    _multitool = player ? player->GetBehaviour<Actor_MultiTool>() : nullptr;
    BeginTutorialEvent(_moveTut);
    UI_Tutorial_Searchable::searchedEvent().AddListener(this, &UI_Tutorial::OnSearched);
    if (auto* tool = _multitool.get())
        tool->modulePickedUpEvent.AddListener(this, &UI_Tutorial::OnModulePickedUp);
    DoorLock_Vacuumables::doorUnlockedEvent().AddListener(this, &UI_Tutorial::OnDoorUnlocked);
}

void UI_Tutorial::OnDestroy() {
    StopListening();
}

void UI_Tutorial::StopListening() {
    UI_Tutorial_Searchable::searchedEvent().RemoveListener(this, &UI_Tutorial::OnSearched);
    DoorLock_Vacuumables::doorUnlockedEvent().RemoveListener(this, &UI_Tutorial::OnDoorUnlocked);
    Interactable_CinematicDoor::doorOpenedEvent().RemoveListener(this, &UI_Tutorial::OnCinematicDoorOpened);
    if (auto* tool = _multitool.get()) {
        tool->modulePickedUpEvent.RemoveListener(this, &UI_Tutorial::OnModulePickedUp);
        tool->moduleChangedEvent.RemoveListener(this, &UI_Tutorial::OnModuleChanged);
    }
}

void UI_Tutorial::Update() {
    auto* input = _input.get();
    auto* system = input ? input->inputSystem_Character() : nullptr;
    if (!system || !_currentEvent) return;
    // The else-if chain tests one step a frame at most, so a camera already turning when the aim
    // step begins counts only from the next Update.
    if (_currentEvent == &_moveTut) {
        if (NonZero(system->moveAxis.axis())) BeginTutorialEvent(_aimTut);
    } else if (_currentEvent == &_aimTut) {
        if (NonZero(system->cameraAxis.axis())) {
            // The step is made current before the event goes out, because OnSearched ignores a
            // search reported during another step.
            BeginTutorialEvent(_interactTut);
            g_interactTutorialEvent.Invoke();
        }
    } else if (_currentEvent == &_useTut) {
        if (system->useModule.onDown()) CompleteTutorialEvent(_useTut);
    }
}

// Steps are told apart by address, so only the members themselves get a name; a copy would be
// logged as unknown.
const char* UI_Tutorial::StepName(const TutorialEvent& event) const {
    if (&event == &_moveTut) return "move";
    if (&event == &_aimTut) return "aim";
    if (&event == &_interactTut) return "search";
    if (&event == &_useTut) return "use";
    if (&event == &_doorTut) return "door";
    if (&event == &_swapTut) return "swap";
    return "unknown";
}

void UI_Tutorial::BeginTutorialEvent(TutorialEvent& event) {
    // The replaced step is marked complete even if the player never did what it asked: a module
    // picked up during the move step completes move and begins use, and aim and search are
    // skipped.
    if (_currentEvent) CompleteTutorialEvent(*_currentEvent);
    engine::Log::Info("UI_Tutorial: the {} step begins", StepName(event));
    _currentEvent = &event;
    // A failed instantiation leaves the instance null and the step still runs, only without its
    // hint.
    if (event.UI)
        event.uiInstance = UI_Templates::Instantiate(
            event.UI.get(), event.parent ? event.parent.get() : transform(), "UI_Tutorial");
    event.active = true;
}

void UI_Tutorial::CompleteTutorialEvent(TutorialEvent& event) {
    // A handler may call this for a step that has since been replaced; nothing happens then, and
    // the newer step keeps its hint.
    if (_currentEvent != &event) return;
    engine::Log::Info("UI_Tutorial: the {} step is complete", StepName(event));
    if (auto* hint = event.uiInstance.get()) engine::Object::Destroy(hint);
    event.uiInstance = nullptr;
    event.active = false;
    event.complete = true;
    _currentEvent = nullptr;
}

void UI_Tutorial::EndTutorial() {
    if (_currentEvent) CompleteTutorialEvent(*_currentEvent);
    _ended = true;
    engine::Log::Info("UI_Tutorial: the tutorial ends");
    // Unsubscribing here keeps these events from reaching a tutorial that has ended, whenever the
    // destruction takes effect.
    StopListening();
    engine::Object::Destroy(gameObject());
    Settings::AdjustTutorialMode(false);
    Settings::Save();
}

void UI_Tutorial::OnSearched() {
    if (_currentEvent != &_interactTut) return;
    CompleteTutorialEvent(_interactTut);
    UI_Tutorial_Searchable::searchedEvent().RemoveListener(this, &UI_Tutorial::OnSearched);
}

void UI_Tutorial::OnModulePickedUp(const ModuleSlot& slot) {
    if (!_useTut.complete) {
        BeginTutorialEvent(_useTut);
        return;
    }
    // A module other than `_vacData` begins the swap step. The change listener is added only now,
    // so earlier module changes do not end the tutorial.
    auto* picked = slot.equippedModuleData.get();
    if (picked != _vacData.get() && !_swapTut.complete) {
        if (auto* tool = _multitool.get())
            tool->moduleChangedEvent.AddListener(this, &UI_Tutorial::OnModuleChanged);
        BeginTutorialEvent(_swapTut);
    }
}

void UI_Tutorial::OnModuleChanged(MultiToolModuleData*, MultiToolModuleData*) {
    if (auto* tool = _multitool.get())
        tool->moduleChangedEvent.RemoveListener(this, &UI_Tutorial::OnModuleChanged);
    // Has no effect if the door step has replaced the swap step meanwhile; EndTutorial then
    // completes the door step itself.
    CompleteTutorialEvent(_swapTut);
    EndTutorial();
}

void UI_Tutorial::OnDoorUnlocked(DoorLock_Vacuumables*) {
    if (_doorTut.complete) return;
    BeginTutorialEvent(_doorTut);
    g_doorTutorialEvent.Invoke();
    // Subscribed only from this step on, so a front door opened earlier does not count towards it.
    Interactable_CinematicDoor::doorOpenedEvent().AddListener(this, &UI_Tutorial::OnCinematicDoorOpened);
}

void UI_Tutorial::OnCinematicDoorOpened() {
    CompleteTutorialEvent(_doorTut);
    Interactable_CinematicDoor::doorOpenedEvent().RemoveListener(this, &UI_Tutorial::OnCinematicDoorOpened);
}
