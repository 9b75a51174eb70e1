#pragma once
// Base of the front-end and overlay screens: a root panel switched on and off. Subclasses add
// sound or refreshing to Close and keep SilentClose for closing without feedback.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

class UI_Menu : public engine::Behaviour {
    ENGINE_TYPE(UI_Menu, engine::Behaviour)
  public:
    engine::Ref<engine::ui::RectTransform> _root;

    virtual void Open();
    virtual void Close();
    virtual void SilentClose();

    // The root's object is active.
    bool isOpen() const;

    void Serialize(engine::Archive& a) override;

  protected:
    void SetRootActive(bool active);
};
