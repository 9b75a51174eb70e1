#pragma once
// Stacks its children left to right with spacing between them.
#include "engine/ui/layout_group.h"

namespace engine::ui {

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)
  protected:
    bool isVertical() const override { return false; }
};

}  // namespace engine::ui
