/*
 * Follows a volume's enter and exit events and sets a target object's active state to match. Start
 * subscribes and then applies the initial state, which is independent of the state used after an
 * exit.
 */
#include "world/triggers/trigger_object_enable_object.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(TriggerObject_EnableObject);

void TriggerObject_EnableObject::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_triggerObject", _triggerObject);
    a("_targetObject", _targetObject);
    a("_enableOnStart", _enableOnStart);
    a("_enableInTrigger", _enableInTrigger);
}

void TriggerObject_EnableObject::Start() {
    // Without a volume the target still gets its starting state, and then stays as it is.
    if (_triggerObject) {
        _triggerObject->triggerEvent.AddListener(this, &TriggerObject_EnableObject::EnterTriggerReceived);
        _triggerObject->triggerExitEvent.AddListener(this, &TriggerObject_EnableObject::ExitTriggerReceived);
    }
    SetTarget(_enableOnStart);
}

void TriggerObject_EnableObject::EnterTriggerReceived(TriggerObject*) {
    SetTarget(_enableInTrigger);
}

void TriggerObject_EnableObject::ExitTriggerReceived(TriggerObject*) {
    // Leaving applies the opposite of the inside state, not `_enableOnStart`: with both flags
    // true, the target starts on and goes off after the first visit.
    SetTarget(!_enableInTrigger);
}

void TriggerObject_EnableObject::SetTarget(bool active) {
    if (_targetObject) _targetObject->SetActive(active);
}
