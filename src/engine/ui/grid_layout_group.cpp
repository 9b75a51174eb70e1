/*
 * Lays children out in a grid of equal cells and reports the size such a grid would like. Arrange
 * and PreferredSize both take the child list from LayoutChildren and the column count from
 * Columns, then derive the rows by rounding up.
 */
#include "engine/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(GridLayoutGroup);

void GridLayoutGroup::Serialize(Archive& a) {
    Super::Serialize(a);
    a("cellSize", cellSize);
    a("spacing", spacing);
    a("constraint", constraint);
    a("constraintCount", constraintCount);
}

int GridLayoutGroup::Columns(RectTransform& self, int n) const {
    int count = std::max(constraintCount, 1);
    switch (constraint) {
        case Constraint::FixedColumnCount:
            return count;
        case Constraint::FixedRowCount:
            // Rounds up so no child is left over: 7 children in 3 rows need (7 + 2) / 3 = 3
            // columns.
            return std::max(1, (n + count - 1) / count);
        case Constraint::Flexible:
        default: {
            float inner = self.rect().width - padding.horizontal();
            float step = cellSize.x + spacing.x;
            if (step <= 0.0f) return std::max(n, 1);
            // The last column has no gap after it, hence the added spacing: 320 inside with cells
            // of 100 and gaps of 10 gives 330 / 110 = 3 columns. The small term absorbs float
            // rounding.
            return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / step)));
        }
    }
}

void GridLayoutGroup::Arrange(RectTransform& self) {
    auto kids = LayoutChildren(self);
    if (kids.empty()) return;
    int n = static_cast<int>(kids.size());
    // Capping at n makes the block as wide as the cells in use, so alignment works on the real
    // width.
    int cols = std::min(Columns(self, n), n);
    int rows = (n + cols - 1) / cols;
    const Rect& r = self.rect();
    float blockW = static_cast<float>(cols) * cellSize.x + static_cast<float>(cols - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    // A block larger than the inner area starts at the padding instead of shifting out to the
    // left.
    float x0 = padding.left + std::max(r.width - padding.horizontal() - blockW, 0.0f) * AlignmentFraction(0);
    float y0 = padding.top + std::max(r.height - padding.vertical() - blockH, 0.0f) * AlignmentFraction(1);
    for (int i = 0; i < n; ++i) {
        int c = i % cols, row = i / cols;
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 0,
                          x0 + static_cast<float>(c) * (cellSize.x + spacing.x), cellSize.x);
        SetChildAlongAxis(kids[static_cast<size_t>(i)], 1,
                          y0 + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

float GridLayoutGroup::PreferredSize(RectTransform& self, int axis) {
    int n = static_cast<int>(LayoutChildren(self).size());
    if (n == 0) return axis == 0 ? padding.horizontal() : padding.vertical();
    if (axis == 0) {
        // A flexible grid asks for a nearly square shape rather than reading its current width: 10
        // children want 4 columns.
        int cols =
            constraint == Constraint::Flexible ? static_cast<int>(std::ceil(std::sqrt(n))) : Columns(self, n);
        cols = std::min(cols, n);
        return padding.horizontal() + static_cast<float>(cols) * cellSize.x +
               static_cast<float>(cols - 1) * spacing.x;
    }
    // Flexible height depends on the rect's present width, so the width must be settled first.
    int cols = std::min(Columns(self, n), n);
    int rows = (n + cols - 1) / cols;
    return padding.vertical() + static_cast<float>(rows) * cellSize.y +
           static_cast<float>(rows - 1) * spacing.y;
}

}  // namespace engine::ui
