/*
 * Mirrors the player's multitool on screen. Start finds the tool and subscribes to its events,
 * which update the slot icons and the icon in use as modules come and go. Update polls the tool
 * for the selected slot, turns the spinner and refreshes the icon in use. The tool reference is
 * shared by these paths, and while it is null they do nothing.
 */
#include "ui/hud/hud_multitool.h"

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "actors/multitool/actor_multi_tool.h"
#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "actors/multitool/multi_tool_module_data.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(HUD_Multitool);

void HUD_Multitool::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_useModule", _useModule);
    a("_icons", _icons);
    a("_lockIcon", _lockIcon);
    a("_selectionSpinner", _selectionSpinner);
    a("_spinnerRotations", _spinnerRotations);
    a("_smoothSpeed", _smoothSpeed);
}

void HUD_Multitool::Start() {
    auto* player = Actor_Player::player.get();
    auto* tool = player ? player->GetBehaviour<Actor_MultiTool>() : nullptr;
    // Without a player or a multitool nothing is subscribed, and this is not tried again later.
    if (!tool) return;
    _multiTool = tool;
    tool->modulePickedUpEvent.AddListener(this, &HUD_Multitool::OnPickedUp);
    tool->moduleChangedEvent.AddListener(this, &HUD_Multitool::OnChanged);
    tool->moduleDroppedEvent.AddListener(this, &HUD_Multitool::OnDropped);
    tool->moduleCountChangedEvent.AddListener(this, &HUD_Multitool::RefreshSlots);
    // The events tell of later changes only, so the present state of the slots is drawn once here.
    RefreshSlots();
}

void HUD_Multitool::OnDestroy() {
    // The tool can be gone before the HUD, in which case there is nothing to unsubscribe from.
    if (auto* tool = _multiTool.get()) {
        tool->modulePickedUpEvent.RemoveListener(this, &HUD_Multitool::OnPickedUp);
        tool->moduleChangedEvent.RemoveListener(this, &HUD_Multitool::OnChanged);
        tool->moduleDroppedEvent.RemoveListener(this, &HUD_Multitool::OnDropped);
        tool->moduleCountChangedEvent.RemoveListener(this, &HUD_Multitool::RefreshSlots);
    }
}

void HUD_Multitool::RefreshSlots() {
    auto* tool = _multiTool.get();
    if (!tool) return;
    for (size_t i = 0; i < _icons.size(); ++i) {
        auto* icon = _icons[i].get();
        if (!icon) continue;
        // With 4 icons and 2 slots unlocked, icons 0 and 1 follow their slots while 2 and 3 show
        // the lock.
        if (static_cast<int>(i) < tool->slotsUnlocked()) {
            icon->gameObject()->SetActive(!tool->IsModuleSlotOpen(static_cast<int>(i)));
            icon->color = glm::vec4(1.0f);
        } else {
            icon->gameObject()->SetActive(true);
            icon->sprite = _lockIcon;
            icon->color = kLockedColour;
        }
    }
}

// Guards the indexing of the icons in the handlers: a slot outside the list is logged and then
// ignored.
bool HUD_Multitool::SlotShown(const ModuleSlot& slot) const {
    if (slot.index >= 0 && slot.index < static_cast<int>(_icons.size())) return true;
    engine::Log::Error("Slot does not exist");
    return false;
}

void HUD_Multitool::OnPickedUp(const ModuleSlot& slot) {
    if (!SlotShown(slot)) return;
    auto* icon = _icons[slot.index].get();
    if (!icon) return;
    auto* data = slot.equippedModuleData.get();
    // A slot without module data gets an empty sprite, so the icon of an earlier module does not
    // stay.
    icon->sprite = data ? data->icon : engine::ui::SpriteRef{};
    icon->color = glm::vec4(1.0f);
    icon->gameObject()->SetActive(true);
}

void HUD_Multitool::OnDropped(const ModuleSlot& slot) {
    if (!SlotShown(slot)) return;
    if (auto* icon = _icons[slot.index].get()) {
        icon->gameObject()->SetActive(false);
        icon->sprite = {};
    }
    // The icon in use is cleared whichever slot was dropped; Update gives it a sprite again if a
    // module is still equipped, but does not show it.
    if (auto* use = _useModule.get()) {
        use->gameObject()->SetActive(false);
        use->sprite = {};
    }
}

void HUD_Multitool::OnChanged(MultiToolModuleData*, MultiToolModuleData* newData) {
    auto* use = _useModule.get();
    if (!use) return;
    // With no new module the old sprite stays on the hidden image.
    if (newData) use->sprite = newData->icon;
    use->gameObject()->SetActive(newData != nullptr);
}

void HUD_Multitool::Update() {
    auto* tool = _multiTool.get();
    if (!tool) return;
    const int slot = tool->selectedSlotIndex();
    // A slot the wheel has no angle for keeps the current angle.
    if (slot >= 0 && slot < static_cast<int>(_spinnerRotations.size())) {
        // Speed is the inverse of the smoothing time: 10 gives 0.1 seconds. Zero or less gives 0
        // instead of a division by zero or a negative time.
        const float smoothTime = _smoothSpeed > 0.0f ? 1.0f / _smoothSpeed : 0.0f;
        // Damping an angle takes the short way round, so 350 to 10 turns by 20 degrees and not by
        // 340. The velocity must persist between frames for the motion to be smooth.
        _smoothAngle =
            engine::Mathf::SmoothDampAngle(_smoothAngle, _spinnerRotations[slot], smoothVelocity, smoothTime,
                                           engine::Mathf::Infinity, engine::Time::deltaTime());
    }
    if (auto* spinner = _selectionSpinner.get())
        spinner->transform()->setLocalEulerAngles({0.0f, 0.0f, _smoothAngle});
    if (auto* module = tool->GetEquippedModule(); module && module->moduleData)
        if (auto* use = _useModule.get()) use->sprite = module->moduleData->icon;
}
