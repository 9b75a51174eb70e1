/*
 * Opens one popup for each reading, choosing a trigger list by message type and an entry in it by
 * reference number. The base triggers run first and keep their own once-rule, which does not hold
 * back the popup.
 */
#include "world/interactables/interactable_note.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Interactable_Note);

void Interactable_Note::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_messageType", _messageType);
    a("_solutionRefNumber", _solutionRefNumber);
    a("_pinCodeNotePopupTriggers", _pinCodeNotePopupTriggers);
    a("_symbolNotePopupTriggers", _symbolNotePopupTriggers);
    a("_jokeNotePopupTriggers", _jokeNotePopupTriggers);
}

void Interactable_Note::Interact(Actor* actor) {
    Interactable::Interact(actor);
    // Any type other than a pin code or a symbol ends up here, with entry 0 of the joke list and
    // `_solutionRefNumber` ignored.
    const std::vector<Orvak::Common::GameEvents::GameEventTrigger>* list = &_jokeNotePopupTriggers;
    int index = 0;
    const char* listName = "_jokeNotePopupTriggers";
    if (_messageType == HiddenMessageType::pinCode) {
        list = &_pinCodeNotePopupTriggers;
        index = _solutionRefNumber;
        listName = "_pinCodeNotePopupTriggers";
    } else if (_messageType == HiddenMessageType::symbol) {
        list = &_symbolNotePopupTriggers;
        index = _solutionRefNumber;
        listName = "_symbolNotePopupTriggers";
    }
    // A list of 4 accepts 0 to 3, so reference 4 is reported and opens nothing.
    if (index < 0 || index >= static_cast<int>(list->size())) {
        engine::Log::Error("Interactable_Note \"{}\": {}: no trigger {} (of {}); the note opens nothing",
                           gameObject()->name(), listName, index, list->size());
        return;
    }
    // A copy is triggered, so a change the call makes to the trigger object itself is not kept in
    // the list.
    auto trigger = (*list)[static_cast<size_t>(index)];
    trigger.Trigger(true);
}
