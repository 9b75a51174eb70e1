#pragma once
// The pause popup: holds the game paused, resumes on its button or on the pause button (only
// while paused, and not while a menu or the quit question takes the key), and quits the run on
// a confirmed quit question: no lives are left, so no respawn is offered, and game over follows.
#include "common/glossa/glossa_data.h"
#include "engine/core/ref.h"
#include "ui/popups/game_popup.h"
#include "ui/popups/game_popup_modal.h"

class Actor_Hud;
class Actor_Input;

class GamePopup_Pause : public GamePopup {
    ENGINE_TYPE(GamePopup_Pause, GamePopup)
  public:
    // The quit question inside the popup; it only hides when answered.
    engine::Ref<GamePopup_Modal> _modal;
    engine::Ref<Orvak::Glossa::GlossaData> _quitTitle;
    engine::Ref<Orvak::Glossa::GlossaData> _quitDescription;

    void Close() override;
    // Asks the quit question; a confirmation quits.
    void AskQuit();
    void QuitConfirmed();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Ref<Actor_Input> _input;
    engine::Ref<Actor_Hud> _hud;
    bool _quitting = false;
};
