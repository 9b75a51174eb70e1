#pragma once
// Places its children in cells of one size, row by row from the top-left corner.
#include <glm/vec2.hpp>

#include "engine/ui/layout_group.h"

namespace engine::ui {

class GridLayoutGroup : public LayoutGroup {
    ENGINE_TYPE(GridLayoutGroup, LayoutGroup)
  public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Serialize(Archive& a) override;
    void Arrange(RectTransform& self) override;
    float PreferredSize(RectTransform& self, int axis) override;

    int Columns(RectTransform& self, int childCount) const;
};

}  // namespace engine::ui
