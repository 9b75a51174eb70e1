#pragma once
// The game scene's heads-up display: the touch panel, shown only while the player may act; the
// cinematic skip button; the factory of two-button dialogs for world objects.
#include <functional>

#include "engine/core/asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_scaler.h"

namespace Orvak::Glossa {
class GlossaData;
}
class Actor_Input;
class GamePopup_Modal;

class HUD : public engine::Behaviour {
    ENGINE_TYPE(HUD, engine::Behaviour)
  public:
    using Action = std::function<void()>;

    // The last HUD created.
    static inline engine::Ref<HUD> instance;

    engine::Ref<engine::ui::CanvasScaler> _canavsScaler;
    engine::Ref<engine::GameObject> _mobileControlsHolder;
    engine::Ref<engine::ui::Button> _cinematicSkipButton;
    engine::Ref<engine::GameObject> _cinematicButtonGO;
    engine::Ref<engine::Template> _modalPopup;

    engine::ui::CanvasScaler* canvasScaler() const { return _canavsScaler.get(); }
    engine::ui::Button* cinematicSkipButton() const { return _cinematicSkipButton.get(); }

    void ToggleCinematicSkipButton(bool state);
    void ToggleMobileControls(bool state);
    // A two-button dialog under the canvas scaler; both actions are required (null: none shown).
    GamePopup_Modal* CreateModalPopup(Orvak::Glossa::GlossaData* title,
                                      Orvak::Glossa::GlossaData* description, Action confirmAction,
                                      Action cancelAction);

    bool caught() const { return _caught; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_Input> _input;
    bool _caught = false;
    bool _listening = false;
};
