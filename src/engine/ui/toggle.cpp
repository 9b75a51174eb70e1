/*
 * Switches toggles on and off, shows the state through the graphic's transitionAlpha and lets a
 * toggle that turns on switch off the others in its group. A click and both setters end in Set,
 * which settles the group before it raises the toggle's own event. The group keeps no list of
 * members and searches the scenes each time it needs them.
 */
#include "engine/ui/toggle.h"

#include "engine/core/archive.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Toggle);
ENGINE_REGISTER_TYPE(ToggleGroup);

void Toggle::Serialize(Archive& a) {
    Super::Serialize(a);
    a("isOn", isOn_);
    a("graphic", graphic);
    a("group", group);
    a("onValueChanged", onValueChanged.persistentCalls);
}

void Toggle::OnEnable() {
    Super::OnEnable();
    // Loading writes isOn_ directly and bypasses Set, so the group is settled here, without
    // events. If two were saved as on, the one enabled last stays on.
    if (isOn_ && group) group->NotifyToggleOn(this, false);
    UpdateGraphic();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    // In a group that needs one toggle on, the one that is on stays on.
    if (isOn_ && group && !group->allowSwitchOff) return;
    setIsOn(!isOn_);
}

void Toggle::setIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    // The others run their off events before this toggle's on event. They come back through Set
    // with false, which does not call the group again, so there is no recursion.
    if (on && group) group->NotifyToggleOn(this, notify);
    UpdateGraphic();
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::UpdateGraphic() {
    if (auto* g = graphic.get()) g->transitionAlpha = isOn_ ? 1.0f : 0.0f;
}

void ToggleGroup::Serialize(Archive& a) {
    Super::Serialize(a);
    a("allowSwitchOff", allowSwitchOff);
}

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    if (!Engine::HasCurrent()) return out;
    auto& sm = Engine::Current().scenes();
    auto scenes = sm.loadedScenes();
    scenes.push_back(sm.persistentScene());
    for (auto* s : scenes)
        for (auto* root : s->GetRootGameObjects())
            for (auto* t : root->GetComponentsInChildren<Toggle>(true))
                if (t->group.get() == this) out.push_back(t);
    return out;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    for (auto* t : Toggles())
        if (t != toggle && t->isOn()) t->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto* t : Toggles())
        if (t->isOn()) return true;
    return false;
}

}  // namespace engine::ui
