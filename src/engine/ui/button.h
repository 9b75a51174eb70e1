#pragma once
// A button: onClick runs when a press is released over it while it is interactable.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Button, Selectable)
  public:
    UiEvent<> onClick;

    void Serialize(Archive& a) override;
    void OnPointerClick(PointerEventData& e) override;
    // Clicks the button from code (when it is active and interactable).
    void Press();
};

}  // namespace engine::ui
