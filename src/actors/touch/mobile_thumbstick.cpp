/*
 * Turns the finger's place in the rectangle into axisValue, then eases the icon towards the spot
 * that axis stands for. The two steps share only axisValue, so after ResetInput zeroes it the icon
 * glides back through later UpdateControl calls.
 */
#include "actors/touch/mobile_thumbstick.h"

#include <glm/geometric.hpp>

#include "common/utility/extra_math.h"
#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Mobile_Thumbstick);

using Orvak::Common::Utility::ExtraMath;

void Mobile_Thumbstick::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_icon", _icon);
    a("_smoothSpeed", _smoothSpeed);
}

void Mobile_Thumbstick::EvaluateInput() {
    MobileControl::EvaluateInput();
    auto* r = _rectangle.get();
    if (!down() || !r) return;
    const auto& rect = r->rect();
    // Both sizes are divisors below.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    // Measured from the rectangle's lower-left corner, whatever its pivot.
    localTouchPos = r->ScreenToLocal(_touchPos) - glm::vec2(rect.x, rect.y);
    // In a rectangle 200 wide, a touch at x = 150 is 0.75 across and maps to 0.5.
    glm::vec2 v{ExtraMath::Map(localTouchPos.x / rect.width, 0.0f, 1.0f, -1.0f, 1.0f),
                ExtraMath::Map(localTouchPos.y / rect.height, 0.0f, 1.0f, -1.0f, 1.0f)};
    // A corner touch of (1, 1) becomes about (0.71, 0.71), so diagonals are no stronger than
    // straight pushes.
    if (glm::length(v) > 1.0f) v = glm::normalize(v);
    axisValue = v;
}

void Mobile_Thumbstick::UpdateControl() {
    MobileControl::UpdateControl();
    auto* icon = _icon.get();
    auto* r = _rectangle.get();
    if (!icon || !r) return;
    // The speed is inverted into a smoothing time: 10 gives 0.1 s.
    const float smoothTime = _smoothSpeed > 0.0f ? 1.0f / _smoothSpeed : 0.0f;
    const float dt = engine::Time::deltaTime();
    const glm::vec2 target = axisValue * 0.5f * glm::vec2(r->rect().width, r->rect().height);
    glm::vec2 p = icon->anchoredPosition;
    p.x = engine::Mathf::SmoothDamp(p.x, target.x, iconVelocity.x, smoothTime, engine::Mathf::Infinity, dt);
    p.y = engine::Mathf::SmoothDamp(p.y, target.y, iconVelocity.y, smoothTime, engine::Mathf::Infinity, dt);
    icon->anchoredPosition = p;
}

void Mobile_Thumbstick::ResetInput() {
    MobileControl::ResetInput();
    axisValue = glm::vec2(0.0f);
}
