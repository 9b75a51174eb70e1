#pragma once
// The game's way to sound: one-shots and loops by event path, and a registry of the live
// instances that scene components started.
#include <map>
#include <set>
#include <string>

#include "engine/audio/audio_event_instance.h"

namespace engine {
class GameObject;
}

class FMODEventManager {
  public:
    // Nothing for an empty path; otherwise once at the object's position, or at the world
    // origin without one.
    static void PlayOneShot(const std::string& eventPath, engine::GameObject* obj = nullptr);
    // A started instance of the path; the caller owns it.
    static engine::AudioEventInstance StartLoop(const std::string& loop);
    // Stops the instance, letting it fade out, and releases it.
    static void StopLoop(engine::AudioEventInstance instance);

    static void RegisterEvent(const std::string& path, engine::AudioEventInstance instance);
    // A set that becomes empty is removed.
    static void DeregisterEvent(const std::string& path, engine::AudioEventInstance instance);
    // The path's set, or an empty one.
    static std::set<engine::AudioEventInstance> GetEventInstances(const std::string& eventPath);

    static void Reset();

  private:
    static std::map<std::string, std::set<engine::AudioEventInstance>>& _events();
};
