/*
 * Keeps one table, shared by all controls, from finger id to the control that owns the finger.
 * Controls claim, look up and release fingers through the static functions.
 */
#include "actors/touch/mobile_control.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"

ENGINE_REGISTER_TYPE(MobileControl);

std::map<int, engine::Ref<MobileControl>>& MobileControl::UsedFingerIDs() {
    // Built on first use, so it does not depend on the order in which statics are initialized.
    static std::map<int, engine::Ref<MobileControl>> ids;
    return ids;
}

void MobileControl::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_gameStatePicker", _gameStatePicker);
    a("_rectangle", _rectangle);
}

void MobileControl::OnDestroy() {}
void MobileControl::SetActive(bool) {}
void MobileControl::UpdateControl() {}
bool MobileControl::CanAcceptInput() {
    return false;
}
void MobileControl::EvaluateInput() {}
void MobileControl::ForceOnDown(int) {}
void MobileControl::OnDown() {}
void MobileControl::Down() {}
void MobileControl::OnUp() {}
void MobileControl::Up() {}
void MobileControl::ResetInput() {}
bool MobileControl::Contains(glm::vec2) const {
    return false;
}

bool MobileControl::FingerIDInUse(int fingerID) {
    return UsedFingerIDs().count(fingerID) != 0;
}
void MobileControl::RegisterFingerID(int fingerID, MobileControl* mobileControl) {
    // emplace keeps an existing entry: if finger 0 belongs to one control, registering another for
    // it changes nothing until the finger is deregistered.
    UsedFingerIDs().emplace(fingerID, mobileControl);
}
void MobileControl::DeregisterFingerID(int fingerID) {
    UsedFingerIDs().erase(fingerID);
}
void MobileControl::ClearAllFingerIDs() {
    UsedFingerIDs().clear();
}
engine::Touch MobileControl::GetTouchByFingerID(int fingerID) {
    // Searches by id because a touch's index is not its finger id; finger 1 can be at index 0 once
    // finger 0 has lifted.
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        auto t = engine::Input::GetTouch(i);
        if (t.fingerId == fingerID) return t;
    }
    return engine::Touch{};
}
MobileControl* MobileControl::FingerOwner(int fingerID) {
    auto it = UsedFingerIDs().find(fingerID);
    return it == UsedFingerIDs().end() ? nullptr : it->second.get();
}
