#pragma once
// The panel that slides in for a coin pick-up (with the coin icon), a module pick-up (its name) or
// a free text, for `_displayLength` seconds; a new alert replaces the text and restarts the time.
#include <string>

#include "common/glossa/glossa_assigner_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

class HUD_SlideInAlert : public engine::Behaviour {
    ENGINE_TYPE(HUD_SlideInAlert, engine::Behaviour)
  public:
    // The last alert created.
    static inline engine::Ref<HUD_SlideInAlert> instance;

    engine::Ref<engine::GameObject> _root;
    int _displayLength = 3;
    GlossaAssignerData _text;
    engine::Ref<engine::ui::Image> _icon;

    // A free text, without the icon.
    void SlideInAlert(const std::string& text);
    bool showing() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Coroutine _routine;
};
