#pragma once
// Stacks its children top to bottom with spacing between them.
#include "engine/ui/layout_group.h"

namespace engine::ui {

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  protected:
    bool isVertical() const override { return true; }
};

}  // namespace engine::ui
