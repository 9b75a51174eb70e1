#pragma once
// Clips the element's children to its rectangle (drawing and pointer alike). The element's own
// graphic is drawn only with showMaskGraphic.
#include "engine/ui/ui_behaviour.h"

namespace engine::ui {

class Mask : public UiBehaviour {
    ENGINE_TYPE(Mask, UiBehaviour)
  public:
    Kind uiKind() const override { return Kind::Mask; }
    bool showMaskGraphic = true;
    void Serialize(Archive& a) override;
};

}  // namespace engine::ui
