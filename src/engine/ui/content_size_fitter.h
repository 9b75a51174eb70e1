#pragma once
// Sizes its own rect to its content's minimum or preferred size (a scroll view's list grows with
// its rows).
#include "engine/core/behaviour.h"

namespace engine::ui {

class RectTransform;

class ContentSizeFitter : public Behaviour {
    ENGINE_TYPE(ContentSizeFitter, Behaviour)
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Serialize(Archive& a) override;
    // Sets the size delta along the fitted axis; the caller lays the rect out again.
    bool Fit(RectTransform& self, int axis);
};

}  // namespace engine::ui
