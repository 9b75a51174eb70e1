#pragma once
// The first-run tutorial: one hint at a time, moving on when the player has done what it asks
// (move, look, search the marked furniture, use the module found, swap to a second one). The door
// hint comes once a slime door lock opens and ends when the front door opens. It runs only while
// the settings' tutorial flag is set, and clears and saves that flag when it ends.
#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "ui/tutorial/tutorial_event.h"

class Actor_Input;
class Actor_MultiTool;
class DoorLock_Vacuumables;
class ModuleSlot;
class MultiToolModuleData;

class UI_Tutorial : public engine::Behaviour {
    ENGINE_TYPE(UI_Tutorial, engine::Behaviour)
  public:
    TutorialEvent _moveTut;
    TutorialEvent _aimTut;
    TutorialEvent _interactTut;
    TutorialEvent _useTut;
    TutorialEvent _doorTut;
    TutorialEvent _swapTut;
    // The slime vacuum: picking it up again is no reason to teach the swap.
    engine::Ref<MultiToolModuleData> _vacData;

    // The search step began.
    static Orvak::Common::Utility::SecureEvent<>& interactTutorialEvent();
    // The door step began.
    static Orvak::Common::Utility::SecureEvent<>& doorTutorialEvent();

    // The shown step, or null.
    const TutorialEvent* currentEvent() const { return _currentEvent; }
    bool ended() const { return _ended; }

    void BeginTutorialEvent(TutorialEvent& event);
    void CompleteTutorialEvent(TutorialEvent& event);
    void EndTutorial();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void OnSearched();
    void OnModulePickedUp(const ModuleSlot& slot);
    void OnModuleChanged(MultiToolModuleData* oldData, MultiToolModuleData* newData);
    void OnDoorUnlocked(DoorLock_Vacuumables* lock);
    void OnCinematicDoorOpened();
    void StopListening();
    const char* StepName(const TutorialEvent& event) const;

    TutorialEvent* _currentEvent = nullptr;
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_MultiTool> _multitool;
    bool _ended = false;
};
