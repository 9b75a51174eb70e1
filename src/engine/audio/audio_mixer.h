#pragma once
// The mix groups of the audio banks: buses in a tree under "bus:/" and VCAs ("vca:/..."). An
// event plays through one bus and any number of VCAs; its gain is the product of their volumes
// and those of the bus's ancestors.
#include <string>
#include <vector>

namespace engine {

struct AudioEventDescription;

class AudioMixer {
  public:
    AudioMixer();

    // Index of a bus or VCA by path, -1 when there is none.
    int FindBus(const std::string& path) const { return Find(buses_, path); }
    int FindVca(const std::string& path) const { return Find(vcas_, path); }
    // Adds the group, or sets its volume when it exists; returns its index.
    int DeclareBus(const std::string& path, float volume) { return Declare(buses_, path, volume); }
    int DeclareVca(const std::string& path, float volume) { return Declare(vcas_, path, volume); }
    void SetBusParent(int bus, int parent);

    bool SetBusVolume(const std::string& path, float volume);
    float busVolume(const std::string& path) const;
    bool SetVcaVolume(const std::string& path, float volume);
    float vcaVolume(const std::string& path) const;

    // The gain of an event's bus chain and VCAs.
    float Gain(const AudioEventDescription& event) const;

  private:
    struct Group {
        std::string path;
        float volume = 1.0f;
        int parent = -1;  // buses only; the root has none
    };
    static int Find(const std::vector<Group>& groups, const std::string& path);
    static int Declare(std::vector<Group>& groups, const std::string& path, float volume);
    float BusGain(int bus) const;

    std::vector<Group> buses_;
    std::vector<Group> vcas_;
};

}  // namespace engine
