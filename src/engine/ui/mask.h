#pragma once
// Clips the element's children to its rectangle (drawing and pointer alike). The element's own
// graphic is drawn only with showMaskGraphic.
#include "engine/core/behaviour.h"

namespace engine::ui {

class Mask : public Behaviour {
    ENGINE_TYPE(Mask, Behaviour)
  public:
    bool showMaskGraphic = true;
    void Serialize(Archive& a) override;
};

}  // namespace engine::ui
