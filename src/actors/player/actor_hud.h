#pragma once
// The player's link to the HUD: the one context button (leaving a hiding spot, dropping what is
// held) and the advert request. Pause, inventory and game over join with the HUD itself.
#include <functional>

#include "actors/framework/actor_behaviour.h"
#include "common/glossa/glossa_assigner_data.h"
#include "common/glossa/glossa_data.h"
#include "common/utility/secure_event.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class Actor_Hud : public ActorBehaviour {
    ENGINE_TYPE(Actor_Hud, ActorBehaviour)
  public:
    // An advert is due (every 300 s of real time in the practice mode).
    static Orvak::Common::Utility::SecureEvent<>& requestAdEvent();

    // Shows the button with this label; a click runs the callback (none: a click does nothing).
    // The last caller owns the button.
    void EnableContextButton(Orvak::Glossa::GlossaData* text, std::function<void()> callback);
    void DisableContextButton();
    bool contextButtonShown() const;

    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::ui::Button> contextButton;
    GlossaAssignerData contextText;
};
