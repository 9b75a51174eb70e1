/*
 * Works out how small, how large and how stretchable an element wants to be, reading its
 * components afresh on each call. A value of zero or more on an enabled LayoutElement wins; a
 * negative one counts as unset and falls through to the layout group, then to a default. The
 * preferred size also considers graphics and is raised to the minimum.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
LayoutElement* Element(RectTransform* rt) {
    auto* le = rt->gameObject()->GetComponent<LayoutElement>();
    return le && le->enabled() ? le : nullptr;
}
LayoutGroup* Group(RectTransform* rt) {
    auto* g = rt->gameObject()->GetComponent<LayoutGroup>();
    return g && g->enabled() ? g : nullptr;
}
}  // namespace

bool LayoutUtility::IgnoresLayout(RectTransform* rt) {
    auto* le = Element(rt);
    return le && le->ignoreLayout;
}

float LayoutUtility::GetMinSize(RectTransform* rt, int axis) {
    if (auto* le = Element(rt)) {
        float v = axis == 0 ? le->minWidth : le->minHeight;
        if (v >= 0.0f) return v;
    }
    if (auto* g = Group(rt)) return g->MinSize(*rt, axis);
    return 0.0f;
}

float LayoutUtility::GetPreferredSize(RectTransform* rt, int axis) {
    if (auto* le = Element(rt)) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        // A preferred 40 with a minimum of 60 gives 60.
        if (v >= 0.0f) return std::max(v, GetMinSize(rt, axis));
    }
    // The largest request wins: a group asking 80 beside an enabled graphic asking 120 gives 120.
    float best = -1.0f;
    if (auto* g = Group(rt)) best = g->PreferredSize(*rt, axis);
    for (auto* gr : rt->gameObject()->GetComponents<Graphic>()) {
        if (!gr->enabled()) continue;
        best = std::max(best, axis == 0 ? gr->preferredWidth() : gr->preferredHeight());
    }
    return std::max({best, GetMinSize(rt, axis), 0.0f});
}

float LayoutUtility::GetFlexibleSize(RectTransform* rt, int axis) {
    if (auto* le = Element(rt)) {
        float v = axis == 0 ? le->flexibleWidth : le->flexibleHeight;
        if (v >= 0.0f) return v;
    }
    // Groups and graphics are not asked: without a LayoutElement value nothing stretches.
    return 0.0f;
}

}  // namespace engine::ui
