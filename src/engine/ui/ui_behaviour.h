#pragma once
// Base of the UI behaviours the layout pass looks for on every element, so that one cast and a
// switch find them instead of a cast per kind.
#include "engine/core/behaviour.h"

namespace engine::ui {

class UiBehaviour : public Behaviour {
    ENGINE_TYPE(UiBehaviour, Behaviour)
  public:
    enum class Kind { Graphic, CanvasGroup, Mask, LayoutGroup, ContentSizeFitter };
    virtual Kind uiKind() const = 0;
};

}  // namespace engine::ui
