#pragma once
// A touchable rectangle of the atomic-lock grid. The test is the UI toolkit's screen-point test,
// so it holds on scaled canvases too.
#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

class AtomicLock_TouchTarget : public engine::Behaviour {
    ENGINE_TYPE(AtomicLock_TouchTarget, engine::Behaviour)
  public:
    engine::Ref<engine::ui::RectTransform> _rectTransform;

    bool Touched(glm::vec2 screenPosition) const;
    engine::ui::RectTransform* ReturnRectT() const { return _rectTransform.get(); }

    void Serialize(engine::Archive& a) override;
};
