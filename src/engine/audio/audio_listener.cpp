/*
 * Keeps one shared list of enabled listeners, in the order they were enabled, and picks the newest
 * usable one from it.
 */
#include "engine/audio/audio_listener.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(AudioListener);

std::vector<Ref<AudioListener>>& AudioListener::Enabled() {
    static std::vector<Ref<AudioListener>> list;
    return list;
}

AudioListener::~AudioListener() {
    std::erase(Enabled(), Ref<AudioListener>(this));
}

AudioListener* AudioListener::active() {
    auto& list = Enabled();
    // The newest entry is last, so the walk runs backwards; a null or inactive entry gives way to
    // the next older one.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (*it && (*it)->isActiveAndEnabled()) return it->get();
    return nullptr;
}

AudioListenerPose AudioListener::pose() const {
    AudioListenerPose p;
    p.position = transform()->position();
    p.forward = transform()->forward();
    p.up = transform()->up();
    return p;
}

void AudioListener::OnEnable() {
    // Removing the old entry first keeps one per listener and moves a re-enabled one to the end.
    std::erase(Enabled(), Ref<AudioListener>(this));
    Enabled().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Enabled(), Ref<AudioListener>(this));
}

}  // namespace engine
