/*
 * Exposes one method to interface buttons, which runs the trigger list on each call.
 */
#include "world/triggers/event_trigger_ui_button.h"

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/ui/ui_operations.h"

ENGINE_REGISTER_TYPE(EventTrigger_UIButton);
// Registers the method under its own name, so renaming it breaks buttons bound to the old one.
ENGINE_UI_OPERATION(EventTrigger_UIButton, TriggerEvents);

void EventTrigger_UIButton::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_triggers", _triggers);
}

void EventTrigger_UIButton::TriggerEvents() {
    Orvak::Common::GameEvents::GameEventManager::Execute(_triggers);
}
