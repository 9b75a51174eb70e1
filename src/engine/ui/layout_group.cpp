/*
 * Provides the shared layout steps and the arrangement used for both rows and columns.
 * LayoutChildren selects the participants, Size supplies their measures, and SetChildAlongAxis
 * writes the results into anchors, position and size. Arrange treats the stacking direction as
 * main and the other as cross, so one routine serves both orientations. It shares out main-axis
 * space first, then places each child on both axes.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(LayoutGroup);
ENGINE_REGISTER_TYPE(HorizontalOrVerticalLayoutGroup);

void RectOffset::Serialize(Archive& a) {
    a("left", left);
    a("right", right);
    a("top", top);
    a("bottom", bottom);
}

void LayoutGroup::Serialize(Archive& a) {
    Super::Serialize(a);
    a("padding", padding);
    a("childAlignment", childAlignment);
}

// Keeps the transform order and drops children that are inactive, lack a RectTransform or are
// marked to ignore layout.
std::vector<RectTransform*> LayoutGroup::LayoutChildren(RectTransform& self) const {
    std::vector<RectTransform*> out;
    for (auto* t : self.transform()->children()) {
        auto* go = t->gameObject();
        if (!go->activeInHierarchy()) continue;
        auto* rt = go->GetComponent<RectTransform>();
        if (!rt || LayoutUtility::IgnoresLayout(rt)) continue;
        out.push_back(rt);
    }
    return out;
}

// Here pos is the distance from the parent's left or top edge to the child's near edge. Both
// anchors are pinned to that edge, so sizeDelta equals the size. With size 100, pivot 0.5 and pos
// 10, x becomes 60.
void LayoutGroup::SetChildAlongAxis(RectTransform* c, int axis, float pos, float size) {
    if (axis == 0) {
        c->anchorMin.x = c->anchorMax.x = 0.0f;
        c->anchoredPosition.x = pos + c->pivot.x * size;
        c->sizeDelta.x = size;
    } else {
        c->anchorMin.y = c->anchorMax.y = 1.0f;
        // Negated because y grows upwards while pos counts down from the top: size 40, pivot 0.5
        // and pos 10 give -30.
        c->anchoredPosition.y = -(pos + (1.0f - c->pivot.y) * size);
        c->sizeDelta.y = size;
    }
}

float LayoutGroup::AlignmentFraction(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Alignment values run row by row, three to a row: 5 is column 2, row 1, giving fractions 1.0
    // and 0.5.
    int idx = axis == 0 ? a % 3 : a / 3;
    return static_cast<float>(idx) * 0.5f;
}

float LayoutGroup::CurrentSize(RectTransform* c, int axis) {
    // Stretched anchors make sizeDelta relative to the parent, so the resolved rect is read in
    // that case.
    if (c->anchorMin[axis] == c->anchorMax[axis]) return c->sizeDelta[axis];
    return axis == 0 ? c->rect().width : c->rect().height;
}

void HorizontalOrVerticalLayoutGroup::Serialize(Archive& a) {
    Super::Serialize(a);
    a("spacing", spacing);
    a("childForceExpandWidth", childForceExpandWidth);
    a("childForceExpandHeight", childForceExpandHeight);
    a("childControlWidth", childControlWidth);
    a("childControlHeight", childControlHeight);
    a("reverseArrangement", reverseArrangement);
}

float HorizontalOrVerticalLayoutGroup::Size(RectTransform* c, int axis, bool preferred) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    // An uncontrolled child reports its current size as both minimum and preferred, so it never
    // offers room to shrink.
    if (!control) return CurrentSize(c, axis);
    return preferred ? LayoutUtility::GetPreferredSize(c, axis) : LayoutUtility::GetMinSize(c, axis);
}

float HorizontalOrVerticalLayoutGroup::PreferredSize(RectTransform& self, int axis) {
    auto kids = LayoutChildren(self);
    int main = isVertical() ? 1 : 0;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float v = 0.0f;
    for (auto* c : kids) {
        float s = Size(c, axis, true);
        v = axis == main ? v + s : std::max(v, s);
    }
    // Sizes add up along the main axis and the largest counts across it. Children of 30 and 50
    // with spacing 10 and total padding 20 give 110 along and 70 across.
    if (axis == main && kids.size() > 1) v += spacing * static_cast<float>(kids.size() - 1);
    return pad + v;
}

float HorizontalOrVerticalLayoutGroup::MinSize(RectTransform& self, int axis) {
    auto kids = LayoutChildren(self);
    int main = isVertical() ? 1 : 0;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    float v = 0.0f;
    for (auto* c : kids) {
        float s = Size(c, axis, false);
        v = axis == main ? v + s : std::max(v, s);
    }
    if (axis == main && kids.size() > 1) v += spacing * static_cast<float>(kids.size() - 1);
    return pad + v;
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
    auto kids = LayoutChildren(self);
    // Returning here also keeps the unsigned n - 1 below from wrapping around.
    if (kids.empty()) return;
    if (reverseArrangement) std::reverse(kids.begin(), kids.end());
    const Rect& r = self.rect();
    int main = isVertical() ? 1 : 0, cross = 1 - main;
    float innerMain = (main == 0 ? r.width - padding.horizontal() : r.height - padding.vertical());
    float innerCross = (cross == 0 ? r.width - padding.horizontal() : r.height - padding.vertical());
    float startMain = main == 0 ? padding.left : padding.top;
    float startCross = cross == 0 ? padding.left : padding.top;
    bool controlMain = main == 0 ? childControlWidth : childControlHeight;
    bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;

    const size_t n = kids.size();
    std::vector<float> size(n), slot(n);
    float sumPref = 0, sumMin = 0, sumFlex = 0;
    std::vector<float> mins(n), flex(n);
    for (size_t i = 0; i < n; ++i) {
        size[i] = Size(kids[i], main, true);
        mins[i] = Size(kids[i], main, false);
        // Forced expansion gives a weight of at least 1. For an uncontrolled child the weight
        // widens only its slot, not the child.
        flex[i] = controlMain
                      ? std::max(LayoutUtility::GetFlexibleSize(kids[i], main), expandMain ? 1.0f : 0.0f)
                      : (expandMain ? 1.0f : 0.0f);
        sumPref += size[i];
        sumMin += mins[i];
        sumFlex += flex[i];
    }
    float spacingTotal = spacing * static_cast<float>(n - 1);
    float extra = innerMain - spacingTotal - sumPref;
    if (controlMain && extra < 0.0f && sumPref > sumMin) {
        // Shrinks all children by the same share of the way to their minimum. Two with preferred
        // 100 and minimum 50 in 160 units get t = 0.6 and end at 80 each. Below the total minimum
        // t stays 0 and the row overflows.
        float t = std::clamp((innerMain - spacingTotal - sumMin) / (sumPref - sumMin), 0.0f, 1.0f);
        for (size_t i = 0; i < n; ++i)
            size[i] = mins[i] + (size[i] - mins[i]) * t;
    }
    for (size_t i = 0; i < n; ++i) {
        slot[i] = size[i];
        if (extra > 0.0f && sumFlex > 0.0f) {
            // Spare room is split by weight: 60 units with weights 1 and 2 give 20 and 40.
            float add = extra * flex[i] / sumFlex;
            slot[i] += add;
            if (controlMain) size[i] += add;
        }
    }
    float used = spacingTotal;
    for (float s : slot)
        used += s;
    // Once flexible slots have taken the spare room nothing is left to align; otherwise the whole
    // run shifts by the alignment.
    float pos = startMain + std::max(innerMain - used, 0.0f) * AlignmentFraction(main);
    for (size_t i = 0; i < n; ++i) {
        auto* c = kids[i];
        // Zero for controlled children, which grow with their slot; others are aligned inside the
        // wider slot.
        float inSlot = (slot[i] - size[i]) * AlignmentFraction(main);
        SetChildAlongAxis(c, main, pos + inSlot, size[i]);
        pos += slot[i] + spacing;

        float cs;
        if (controlCross) {
            float pref = LayoutUtility::GetPreferredSize(c, cross);
            bool fill = expandCross || LayoutUtility::GetFlexibleSize(c, cross) > 0.0f;
            cs = fill ? innerCross : std::min(pref, innerCross);
            // The minimum is applied last and wins, so a child may end up larger than the inner
            // area.
            cs = std::max(cs, LayoutUtility::GetMinSize(c, cross));
        } else {
            cs = CurrentSize(c, cross);
        }
        // The difference may be negative: a centred child of 100 in 80 units starts 10 before the
        // padding edge and spills evenly on both sides.
        SetChildAlongAxis(c, cross, startCross + (innerCross - cs) * AlignmentFraction(cross), cs);
    }
}

}  // namespace engine::ui
