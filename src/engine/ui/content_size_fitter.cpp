/*
 * Fit handles one axis per call: it asks LayoutUtility for the content's size and writes it to the
 * rect, keeping the anchors. Its result tells the caller whether this axis was sized.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(ContentSizeFitter);

void ContentSizeFitter::Serialize(Archive& a) {
    Super::Serialize(a);
    a("horizontalFit", horizontalFit);
    a("verticalFit", verticalFit);
}

bool ContentSizeFitter::Fit(RectTransform& self, int axis) {
    // Axis 0 is horizontal; any other value counts as vertical.
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return false;
    float size = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(&self, axis)
                                          : LayoutUtility::GetPreferredSize(&self, axis);
    self.SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    // True even when the size came out the same as before.
    return true;
}

}  // namespace engine::ui
