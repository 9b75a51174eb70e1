#pragma once
// The player's link to the HUD and the menus above it: the pause button pauses (the HUD hides,
// the pause triggers open the pause popup, the menu host loads), the pause popup un-pauses, game
// over takes the game to its screens; the one context button (leaving a hiding spot, dropping what
// is held) and the advert request. The inventory joins with the HUD itself.
#include <functional>
#include <vector>

#include "actors/framework/actor_behaviour.h"
#include "common/game_events/game_event_trigger.h"
#include "common/glossa/glossa_assigner_data.h"
#include "common/glossa/glossa_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class Actor_Input;

class Actor_Hud : public ActorBehaviour {
    ENGINE_TYPE(Actor_Hud, ActorBehaviour)
  public:
    using TriggerList = std::vector<Orvak::Common::GameEvents::GameEventTrigger>;

    // Hidden while a menu is over the game.
    engine::Ref<engine::GameObject> root;
    TriggerList onPauseTriggers;
    TriggerList onInventoryTriggers;
    TriggerList onGameOverTriggers;

    // `callback` runs once the menu host has loaded.
    void Pause(std::function<void()> callback = nullptr);
    // Hides the HUD and runs the inventory triggers (which open the inventory popup).
    void OpenInventory();
    void UnPause();
    void GameOver();
    void CancelAdRoutine();

    // An advert is due (every 300 s of real time in the practice mode).
    static Orvak::Common::Utility::SecureEvent<>& requestAdEvent();

    // Shows the button with this label; a click runs the callback (none: a click does nothing).
    // The last caller owns the button.
    void EnableContextButton(Orvak::Glossa::GlossaData* text, std::function<void()> callback);
    void DisableContextButton();
    bool contextButtonShown() const;

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::ui::Button> contextButton;
    GlossaAssignerData contextText;
    // The cinematics' skip button: they own its click listeners while one runs.
    engine::Ref<engine::ui::Button> cinematicSkipButton;
    void ToggleCinematicSkipButton(bool state);

  private:
    engine::Ref<Actor_Input> _input;
};
