#pragma once
#include <cstdint>
#include <deque>

#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "common/utility/secure_event.h"
#include "engine/core/routine.h"

// Queues teleports of the player: each may fade to black, announces the new position and view
// direction (the movement places the player) and may fade back in. Teleports run one at a time
// in request order. Disabled while one runs, a teleport not yet announced goes back to the head
// of the queue and its fade is undone; one already announced finishes its fade back in. Either
// way the screen does not stay black.
class Actor_Teleport : public ActorBehaviour {
    ENGINE_TYPE(Actor_Teleport, ActorBehaviour)
  public:
    // Position and yaw in degrees.
    class TeleportEvent : public Orvak::Common::Utility::SecureEvent<glm::vec3, float> {};

    TeleportEvent teleportEvent;

    void Teleport(const glm::vec3& position, float angle, bool useFading);
    void Teleport(const glm::vec3& position, float angle, bool fadeIn, bool fadeOut);
    // True while a teleport runs or waits.
    bool teleporting() const { return currentId_ != 0 || !teleportRoutines_.empty(); }
    size_t queuedCount() const { return teleportRoutines_.size(); }

    void OnDisable() override;
    void OnEnable() override;

  private:
    struct Request {
        glm::vec3 position{0.0f};
        float angle = 0.0f;
        bool fadeIn = false;
        bool fadeOut = false;
    };
    engine::Routine TeleportRoutine(Request request, uint64_t id);
    void EvaluateQueue();

    std::deque<Request> teleportRoutines_;
    engine::Coroutine currentRoutine_;
    Request current_;
    bool currentAnnounced_ = false;  // the teleport event of the running one was raised
    bool currentFading_ = false;     // the running one is in one of its fades
    uint64_t currentId_ = 0;         // 0: none runs
    uint64_t nextId_ = 0;
};
