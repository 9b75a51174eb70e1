#pragma once
// Opacity and interaction of a subtree: alpha multiplies every graphic below, interactable false
// switches off every selectable below, blocksRaycasts false lets the pointer pass through.
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class CanvasGroup : public UiBehaviour {
    ENGINE_TYPE(CanvasGroup, UiBehaviour)
  public:
    Kind uiKind() const override { return Kind::CanvasGroup; }
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Serialize(Archive& a) override;
};

}  // namespace engine::ui
