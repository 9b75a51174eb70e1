/*
 * Plays one-shot sounds through the current audio engine, and stays silent when there is no engine
 * or no path. The overload without a position delegates to the one that takes it.
 */
#include "actors/player/actor_sound.h"

#include <algorithm>

#include "engine/audio/audio_engine.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(Actor_Sound);

void Actor_Sound::PlayFMODEventOneShot(const std::string& eventPath, const glm::vec3& position) {
    if (eventPath.empty()) return;
    if (auto* audio = engine::AudioEngine::Current()) audio->PlayOneShot(eventPath, position);
}

void Actor_Sound::PlayFMODEventOneShot(const std::string& eventPath) {
    // Falls back to the component's own transform while no actor is assigned.
    PlayFMODEventOneShot(eventPath, actor ? actor->transform()->position() : transform()->position());
}

void Actor_Sound::PlayFMODEventOneShot(const std::string& eventPath, float volume,
                                       const glm::vec3& position) {
    if (eventPath.empty()) return;
    auto* audio = engine::AudioEngine::Current();
    if (!audio) return;
    auto instance = audio->CreateInstance(eventPath);
    instance.Set3DPosition(position);
    // Only negative volumes are clamped: -0.5 becomes 0, while 1.5 passes unchanged.
    instance.SetVolume(std::max(0.0f, volume));
    instance.Start();
    // Releasing right after the start is the usual FMOD fire-and-forget: the instance plays to its
    // end and is then freed.
    instance.Release();
}
