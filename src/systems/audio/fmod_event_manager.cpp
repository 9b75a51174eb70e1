/*
 * Wraps the audio engine for sounds named by event path and keeps a separate map from path to
 * running instances. Starting or stopping a loop does not touch that map: whoever wants an
 * instance to be found must register it, and deregister it with the same path. Without an audio
 * engine or a path, the play calls do nothing.
 */
#include "systems/audio/fmod_event_manager.h"

#include "engine/audio/audio_engine.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"

namespace {
const engine::StaticResetRegistrar g_reset("FMODEventManager", &FMODEventManager::Reset);
}

std::map<std::string, std::set<engine::AudioEventInstance>>& FMODEventManager::_events() {
    static std::map<std::string, std::set<engine::AudioEventInstance>> events;
    return events;
}

// Forgets the registered instances without stopping or releasing them; that stays with their
// owners.
void FMODEventManager::Reset() {
    _events().clear();
}

void FMODEventManager::PlayOneShot(const std::string& eventPath, engine::GameObject* obj) {
    if (eventPath.empty()) return;
    auto* audio = engine::AudioEngine::Current();
    if (!audio) return;
    audio->PlayOneShot(eventPath, obj ? obj->transform()->position() : glm::vec3(0.0f));
}

engine::AudioEventInstance FMODEventManager::StartLoop(const std::string& loop) {
    auto* audio = engine::AudioEngine::Current();
    // The caller gets a default instance here and can test it with isValid().
    if (!audio || loop.empty()) return {};
    auto instance = audio->CreateInstance(loop);
    instance.Start();
    return instance;
}

void FMODEventManager::StopLoop(engine::AudioEventInstance instance) {
    instance.Stop(engine::AudioStopMode::AllowFadeOut);
    instance.Release();
}

void FMODEventManager::RegisterEvent(const std::string& path, engine::AudioEventInstance instance) {
    // The path's set is created on first use, and registering the same instance twice keeps one
    // entry.
    _events()[path].insert(instance);
}

void FMODEventManager::DeregisterEvent(const std::string& path, engine::AudioEventInstance instance) {
    auto& events = _events();
    auto it = events.find(path);
    if (it == events.end()) return;
    it->second.erase(instance);
    if (it->second.empty()) events.erase(it);
}

// Returns a copy, so a caller can register or deregister instances while walking through the
// result.
std::set<engine::AudioEventInstance> FMODEventManager::GetEventInstances(const std::string& eventPath) {
    auto& events = _events();
    auto it = events.find(eventPath);
    return it == events.end() ? std::set<engine::AudioEventInstance>{} : it->second;
}
