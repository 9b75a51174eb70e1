#pragma once
// The HUD's touch controls a character input controller reads. The player template and the HUD
// are separate templates, so unset references are found once per HUD by their objects' names.
#include "actors/touch/mobile_button.h"
#include "actors/touch/mobile_thumbstick.h"
#include "actors/touch/mobile_trackpad.h"
#include "engine/core/archive.h"

struct CharacterTouchControls {
    engine::Ref<Mobile_Thumbstick> moveThumbstick;
    engine::Ref<Mobile_Trackpad> cameraTrackpad;
    engine::Ref<Mobile_Button> useModuleButton;
    engine::Ref<Mobile_Button> swapModuleButton;
    engine::Ref<Mobile_Button> dropModuleButton;
    engine::Ref<Mobile_Button> pauseModuleButton;
    engine::Ref<Mobile_Button> inventoryModuleButton;
    engine::Ref<Mobile_Button> dropCupCakeButton;

    // The HUD objects' names.
    static constexpr const char* kMoveThumbstick = "MoveThumbstick";
    static constexpr const char* kCameraTrackpad = "CameraTrackpad";
    static constexpr const char* kUseModule = "UseModuleButton";
    static constexpr const char* kSwapModule = "SwapModuleButton";
    static constexpr const char* kDropModule = "DropModuleButton";
    static constexpr const char* kPause = "PauseButton";
    static constexpr const char* kInventory = "InventoryButton";
    static constexpr const char* kDropCupCake = "DropCupCakeButton";

    // Fills the unset references from the current HUD's controls (again when the HUD changes).
    void Resolve();
    // `dropCupCakeName`: the field name the controller's data uses for that button.
    void Serialize(engine::Archive& a, const char* dropCupCakeName);

    glm::vec2 moveAxis() const;
    glm::vec2 cameraAxis() const;

  private:
    int64_t _resolvedFor = 0;
};
