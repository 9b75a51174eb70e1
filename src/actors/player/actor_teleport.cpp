/*
 * Runs queued teleports one after another as coroutines. A request enters the queue, EvaluateQueue
 * starts it when nothing else runs, and the routine calls EvaluateQueue again at its end to chain
 * the next. A growing id marks the running teleport and lets the code notice that it has already
 * ended or been replaced.
 */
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
    // While disabled, requests only pile up; OnEnable calls this again to start them.
    if (currentId_ != 0 || teleportRoutines_.empty() || !isActiveAndEnabled()) return;
    Request next = teleportRoutines_.front();
    teleportRoutines_.pop_front();
    const uint64_t id = ++nextId_;
    // All the state of the running teleport is set before StartCoroutine, because the routine may
    // run to its end inside that call.
    currentId_ = id;
    current_ = next;
    currentAnnounced_ = false;
    currentFading_ = false;
    engine::Coroutine c = StartCoroutine(TeleportRoutine(next, id));
    // A teleport without fades has already finished (and may have started the next one).
    if (currentId_ == id) currentRoutine_ = c;
}

engine::Routine Actor_Teleport::TeleportRoutine(Request request, uint64_t id) {
    if (request.fadeIn) {
        currentFading_ = true;
        CameraFading::FadeToBlack();
        while (CameraFading::fading)
            co_await engine::WaitNextFrame{};
        co_await engine::WaitNextFrame{};
        currentFading_ = false;
    }
    // Set before the event is raised, so a listener that disables this component does not cause
    // the same teleport to be queued again.
    currentAnnounced_ = true;
    teleportEvent.Invoke(request.position, request.angle);
    if (request.fadeOut) {
        currentFading_ = true;
        CameraFading::FadeFromBlack();
        while (CameraFading::fading)
            co_await engine::WaitNextFrame{};
        co_await engine::WaitNextFrame{};
        currentFading_ = false;
    }
    // Frees the slot only if this routine still owns it; the call below would start nothing while
    // currentId_ is set.
    if (currentId_ == id) {
        currentId_ = 0;
        currentRoutine_ = engine::Coroutine();
    }
    EvaluateQueue();
}

void Actor_Teleport::OnDisable() {
    // The engine stops the running routine; the queued teleports wait until enabled again.
    if (currentId_ != 0) {
        // Goes to the front so that the request order survives the interruption.
        if (!currentAnnounced_) teleportRoutines_.push_front(current_);
        // Back to clear from wherever the fade stands, at the speed of a full fade.
        if (currentFading_)
            CameraFading::CustomFadeBlack(CameraFading::currentFadeAlpha, 0.0f, CameraFading::kBlackFadeTime,
                                          0.0f);
    }
    currentId_ = 0;
    currentFading_ = false;
    currentRoutine_ = engine::Coroutine();
}

void Actor_Teleport::OnEnable() {
    EvaluateQueue();
}
