#pragma once
// The loaded audio banks: the events of every bank file of data/audio/banks, with their sounds
// loaded into the back end and their buses and VCAs declared in the mixer.
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_event_description.h"
#include "engine/core/json.h"
#include "engine/core/result.h"

namespace engine {

class AudioBackend;
class AudioMixer;

class AudioBanks {
  public:
    AudioBanks(AudioBackend& backend, std::filesystem::path dataDir, AudioMixer& mixer);

    // Reads every *.json of <data>/audio/banks. Errors name the file and the path inside it;
    // the events that did load stay usable.
    Status LoadAll();
    Status Load(const Json& bank, const std::string& origin);

    // Events keep their address for the life of the banks.
    AudioEventDescription* Find(const std::string& path);
    const AudioEventDescription* Find(const std::string& path) const;
    std::vector<std::string> EventPaths() const;
    size_t eventCount() const { return events_.size(); }

  private:
    void ResolveEvent(AudioEventDescription& desc, std::vector<std::string>& errors);
    int LoadSoundFile(const std::string& relative, std::string& error);

    AudioBackend& backend_;
    std::filesystem::path dataDir_;
    AudioMixer& mixer_;
    std::unordered_map<std::string, AudioEventDescription> events_;
    std::map<std::string, int> sounds_;  // file -> back-end sound (-1: failed)
};

}  // namespace engine
