#include "actors/player/actor_teleport.h"

#include "common/spine/camera_fading.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Teleport);

void Actor_Teleport::Teleport(const glm::vec3& position, float angle, bool useFading) {
    Teleport(position, angle, useFading, useFading);
}

void Actor_Teleport::Teleport(const glm::vec3& position, float angle, bool fadeIn, bool fadeOut) {
    teleportRoutines_.push_back({position, angle, fadeIn, fadeOut});
    EvaluateQueue();
}

void Actor_Teleport::EvaluateQueue() {
    if (currentId_ != 0 || teleportRoutines_.empty() || !isActiveAndEnabled()) return;
    Request next = teleportRoutines_.front();
    teleportRoutines_.pop_front();
    const uint64_t id = ++nextId_;
    currentId_ = id;
    engine::Coroutine c = StartCoroutine(TeleportRoutine(next, id));
    // A teleport without fades has already finished (and may have started the next one).
    if (currentId_ == id) currentRoutine_ = c;
}

engine::Routine Actor_Teleport::TeleportRoutine(Request request, uint64_t id) {
    if (request.fadeIn) {
        CameraFading::FadeToBlack();
        while (CameraFading::fading)
            co_await engine::WaitNextFrame{};
        co_await engine::WaitNextFrame{};
    }
    teleportEvent.Invoke(request.position, request.angle);
    if (request.fadeOut) {
        CameraFading::FadeFromBlack();
        while (CameraFading::fading)
            co_await engine::WaitNextFrame{};
        co_await engine::WaitNextFrame{};
    }
    if (currentId_ == id) {
        currentId_ = 0;
        currentRoutine_ = engine::Coroutine();
    }
    EvaluateQueue();
}

void Actor_Teleport::OnDisable() {
    // The engine stops the running routine; the queued teleports wait until enabled again.
    currentId_ = 0;
    currentRoutine_ = engine::Coroutine();
}

void Actor_Teleport::OnEnable() {
    EvaluateQueue();
}
