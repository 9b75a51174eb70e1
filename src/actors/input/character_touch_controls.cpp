/*
 * Loads, finds and reads the on-screen controls for a character input controller. Serialize
 * handles the references stored in the data; Resolve, called before the axes are read, fills those
 * still empty from the scene. The axis getters yield zero for a missing control, so callers can
 * use them without a check.
 */
#include "actors/input/character_touch_controls.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object_queries.h"
#include "ui/hud/hud.h"

void CharacterTouchControls::Serialize(engine::Archive& a, const char* dropCupCakeName) {
    a("_moveThumbstick", moveThumbstick);
    a("_cameraTrackpad", cameraTrackpad);
    a("_useModuleButton", useModuleButton);
    a("_swapModuleButton", swapModuleButton);
    a("_dropModuleButton", dropModuleButton);
    a("_pauseModuleButton", pauseModuleButton);
    a("_inventoryModuleButton", inventoryModuleButton);
    a(dropCupCakeName, dropCupCakeButton);
}

void CharacterTouchControls::Resolve() {
    auto* hud = HUD::instance.get();
    // The HUD's instance id marks the search as done, so it runs once per HUD even if some names
    // are not found; those stay empty until another HUD appears.
    if (!hud || hud->instanceId() == _resolvedFor) return;
    _resolvedFor = hud->instanceId();
    auto controls = engine::FindObjectsOfType<MobileControl>(true);
    auto find = [&]<class T>(engine::Ref<T>& ref, const char* name) {
        // A reference that is already set wins over the search by name.
        if (ref) return;
        for (auto* c : controls)
            if (auto* typed = dynamic_cast<T*>(c); typed && c->gameObject()->name() == name) {
                ref = typed;
                return;
            }
    };
    find(moveThumbstick, kMoveThumbstick);
    find(cameraTrackpad, kCameraTrackpad);
    find(useModuleButton, kUseModule);
    find(swapModuleButton, kSwapModule);
    find(dropModuleButton, kDropModule);
    find(pauseModuleButton, kPause);
    find(inventoryModuleButton, kInventory);
    find(dropCupCakeButton, kDropCupCake);
}

glm::vec2 CharacterTouchControls::moveAxis() const {
    auto* s = moveThumbstick.get();
    return s ? s->axisValue : glm::vec2(0.0f);
}

glm::vec2 CharacterTouchControls::cameraAxis() const {
    auto* p = cameraTrackpad.get();
    return p ? p->axisValue : glm::vec2(0.0f);
}
