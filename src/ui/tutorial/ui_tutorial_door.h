#pragma once
// Marks the front door once the tutorial's door step begins (a slime door lock opened); when the
// front door opens the tutorial counts as completed, whether or not the mark was shown.
#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"

class UI_Tutorial_Door : public engine::Behaviour {
    ENGINE_TYPE(UI_Tutorial_Door, engine::Behaviour)
  public:
    // The front door opened: the tutorial has been completed. Run analytics listen.
    static Orvak::Common::Utility::SecureEvent<>& tutorialCompletedEvent();

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnDoorTutorial();
    void OnDoorOpened();
};
