#pragma once
// Overrides what layout groups and fitters take as an element's sizes (negative: no override).
#include "engine/core/behaviour.h"

namespace engine::ui {

class LayoutElement : public Behaviour {
    ENGINE_TYPE(LayoutElement, Behaviour)
  public:
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;

    void Serialize(Archive& a) override;
};

}  // namespace engine::ui
