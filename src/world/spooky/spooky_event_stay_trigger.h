#pragma once
// A scare that fires again and again while an actor stays inside its volume: after each cooldown
// (drawn in `_cooldownRange`, x to y seconds) one entry of `_spookyEvents`, drawn uniformly. It
// ignores the probability, `_debug` and the once rule. Leaving pauses the countdown.
#include <vector>

#include <glm/vec2.hpp>

#include "common/animation/simpler_animation.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset.h"
#include "engine/core/transform.h"
#include "engine/render/particle_burst.h"
#include "world/spooky/spooky_event.h"

class SpookyEvent_StayTrigger : public SpookyEvent {
    ENGINE_TYPE(SpookyEvent_StayTrigger, SpookyEvent)
  public:
    struct EventParameters {
        std::vector<Orvak::Common::GameEvents::GameEventTrigger> activateTriggers;
        engine::Ref<SimplerAnimation> animationOnActivate;
        engine::Ref<engine::ParticleBurst> particles;
        engine::Ref<engine::Template> spawnPrefab;
        engine::Ref<engine::Transform> spawnPosition;
        void Serialize(engine::Archive& a);
    };

    // Listens and draws the first cooldown.
    void Start() override;
    void Update() override;
    void EnterTriggerReceived(TriggerObject* trigger) override;
    void ExitTriggerReceived(TriggerObject* trigger) override;
    void ActivateEvent() override;
    void ResetTimer();

    bool inTrigger() const { return _inTrigger; }
    float cooldownTimer() const { return _cooldownTimer; }
    void Serialize(engine::Archive& a) override;

    std::vector<EventParameters> _spookyEvents;
    glm::vec2 _cooldownRange{0.0f};

  private:
    float _cooldownTimer = 0.0f;
    bool _inTrigger = false;
    bool _emptyLogged = false;
};
