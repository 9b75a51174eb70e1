/*
 * Turns an anchor and offset into a position about the screen centre, with x to the right and y
 * up.
 */
#include "actors/touch/mobile_control_anchored.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/render/screen.h"

ENGINE_REGISTER_TYPE(MobileControl_Anchored);

void MobileControl_Anchored::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_scaler", _scaler);
    a("_anchorPosition", _anchorPosition);
    a("_anchorOffset", _anchorOffset);
}

glm::vec2 MobileControl_Anchored::GetUIPosition() const {
    const auto* scaler = _scaler.get();
    // Half the reference height, or 540 when no scaler is set.
    const float h = (scaler ? scaler->referenceResolution.y : 1080.0f) * 0.5f;
    const int sh = engine::Screen::height();
    // The half width follows the screen's aspect: at 1920x1080 with h 540 it is 960, so TopRight
    // with offset (-100, -50) gives (860, 490). A screen height of 0 makes it equal to h.
    const float w = sh > 0 ? h * static_cast<float>(engine::Screen::width()) / static_cast<float>(sh) : h;
    glm::vec2 p = _anchorOffset;
    using A = AnchorPosition;
    switch (_anchorPosition) {
        case A::Center:
            break;
        case A::Bottom:
            p.y -= h;
            break;
        case A::Top:
            p.y += h;
            break;
        case A::Left:
            p.x -= w;
            break;
        case A::Right:
            p.x += w;
            break;
        case A::BottomLeft:
            p += glm::vec2(-w, -h);
            break;
        case A::BottomRight:
            p += glm::vec2(w, -h);
            break;
        case A::TopLeft:
            p += glm::vec2(-w, h);
            break;
        case A::TopRight:
            p += glm::vec2(w, h);
            break;
    }
    return p;
}

glm::vec2 MobileControl_Anchored::ScreenPositionToNormalized(glm::vec2 p) {
    const int sh = engine::Screen::height();
    // Both axes are divided by the height, which keeps distances uniform; x can pass 1, as 1920 of
    // 1080 gives about 1.78.
    return sh > 0 ? p / static_cast<float>(sh) : glm::vec2(0.0f);
}
