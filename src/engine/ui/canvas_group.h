#pragma once
// Opacity and interaction of a subtree: alpha multiplies every graphic below, interactable false
// switches off every selectable below, blocksRaycasts false lets the pointer pass through.
#include "engine/core/behaviour.h"

namespace engine::ui {

class CanvasGroup : public Behaviour {
    ENGINE_TYPE(CanvasGroup, Behaviour)
  public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    void Serialize(Archive& a) override;
};

}  // namespace engine::ui
