#pragma once
// The lamps and door of a wire door: when its own door number is unlocked in the registry, the
// door unlocks and opens, the green lamps light and `_eventsToTrigger` run. Doors that happen to
// share a wire code stay shut.
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "common/game_events/game_event_trigger.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "world/doors/interactable_door.h"

class UnlockReceiver_WireCode : public engine::Behaviour {
    ENGINE_TYPE(UnlockReceiver_WireCode, engine::Behaviour)
  public:
    using TriggerList = std::vector<Orvak::Common::GameEvents::GameEventTrigger>;
    // How much brighter the lit lamp is than its resting colour.
    static constexpr float kLitFactor = 15.0f;

    engine::Ref<Interactable_Door> _door;
    int _doorNumber = 0;
    TriggerList _eventsToTrigger;
    std::vector<engine::Ref<engine::ui::Text>> _doorNumberTexts;
    std::vector<engine::Ref<engine::Renderer>> _greenLights;
    std::vector<engine::Ref<engine::Renderer>> _redLights;

    bool unlocked() const { return _unlocked; }

    void SetDoorNumber(int number);
    void SetReceiverState(bool unlocked);
    // Listener of the registry's wire unlocks (raised with a door number).
    void Received(int doorNumber);

    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    std::string Who() const;

    glm::vec4 _cachedGreenColor{0.0f, 0.3f, 0.0f, 1.0f};
    glm::vec4 _cachedRedColor{0.3f, 0.0f, 0.0f, 1.0f};
    bool _unlocked = false;
};
