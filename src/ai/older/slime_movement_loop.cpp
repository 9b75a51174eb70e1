/*
 * Keeps one looping sound instance in step with a path follower, to be called repeatedly while the
 * actor lives. The first moving call creates and starts the instance, later ones only refresh
 * position and volume, and a missing or resting follower stops it.
 */
#include "ai/older/slime_movement_loop.h"

#include <algorithm>

#include "ai/older/actor_pathfinding.h"
#include "engine/audio/audio_engine.h"

void SlimeMovementLoop::Update(const std::string& eventPath, const Actor_Pathfinding* pathfinding,
                               const engine::Transform* at, float volumeFactor) {
    if (eventPath.empty()) return;
    if (!pathfinding || !pathfinding->moving) {
        Stop();
        return;
    }
    if (!_movementSoundPlaying) {
        auto* audio = engine::AudioEngine::Current();
        // Leaves the flag unset, so a later call tries again.
        if (!audio) return;
        _movementSoundPlaying = true;
        _slimeMovementInstance = audio->CreateInstance(eventPath);
        _slimeMovementInstance.Start();
    }
    _slimeMovementInstance.Set3DPosition(at->position());
    _slimeMovementInstance.SetVolume(std::clamp(pathfinding->moveSpeed() * volumeFactor, 0.0f, 1.0f));
}

void SlimeMovementLoop::Stop() {
    if (!_movementSoundPlaying) return;
    // Cleared so that the instance is released once per start.
    _movementSoundPlaying = false;
    _slimeMovementInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _slimeMovementInstance.Release();
}
