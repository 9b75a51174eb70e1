#pragma once
// A hint note: reading it opens the note popup of its code or symbol (or the joke) through its
// trigger lists. It stays in the world and can be read again.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "world/interactables/interactable.h"
#include "world/module_objects/module_object_slime_light.h"

class Interactable_Note : public Interactable {
    ENGINE_TYPE(Interactable_Note, Interactable)
  public:
    HiddenMessageType _messageType = HiddenMessageType::pinCode;
    int _solutionRefNumber = 0;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _pinCodeNotePopupTriggers;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _symbolNotePopupTriggers;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _jokeNotePopupTriggers;

    void Interact(Actor* actor) override;
    void Serialize(engine::Archive& a) override;
};
