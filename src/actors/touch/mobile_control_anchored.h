#pragma once
// A control placed by a screen anchor and an offset in the scaler's reference units.
#include "actors/touch/mobile_control.h"
#include "engine/ui/canvas_scaler.h"

class MobileControl_Anchored : public MobileControl {
    ENGINE_TYPE(MobileControl_Anchored, MobileControl)
  public:
    enum class AnchorPosition {
        Center,
        Bottom,
        Top,
        Left,
        Right,
        BottomLeft,
        BottomRight,
        TopLeft,
        TopRight
    };

    engine::Ref<engine::ui::CanvasScaler> _scaler;
    AnchorPosition _anchorPosition = AnchorPosition::Center;
    glm::vec2 _anchorOffset{0.0f};

    // The anchor offset moved to its screen anchor, in reference units about the screen centre.
    glm::vec2 GetUIPosition() const;
    // A screen position in units of the screen height.
    static glm::vec2 ScreenPositionToNormalized(glm::vec2 p);

    void Serialize(engine::Archive& a) override;
};
