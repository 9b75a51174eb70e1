#pragma once
// The black and white screen-fade overlays, following the camera fades each frame.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

class HUD_Fader : public engine::Behaviour {
    ENGINE_TYPE(HUD_Fader, engine::Behaviour)
  public:
    // Either may be missing.
    engine::Ref<engine::ui::CanvasGroup> _faderGroup_Black;
    engine::Ref<engine::ui::CanvasGroup> _faderGroup_White;

    void Update() override;
    void Serialize(engine::Archive& a) override;
};
