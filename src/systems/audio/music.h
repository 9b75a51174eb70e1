/*
 * Holds the settings and running state of a component that owns three sound instances. The public
 * fields are saved with the scene, and each layer names a parameter and the floors that turn it
 * on. The private flags separate being hunted from hearing the pursuit music, because the music
 * outlasts the hunt while it fades.
 */
#pragma once
// The house's music and ambience: per-floor layers crossfade with the floor the player is on,
// and pursuit music plays while the monster hunts the player.
#include <string>
#include <vector>

#include "engine/audio/audio_event_instance.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class Music : public engine::Behaviour {
    ENGINE_TYPE(Music, engine::Behaviour)
  public:
    struct FloorParameters {
        std::string parameterID;
        // The layer is on while the player's floor is in this list; an empty list keeps it off.
        std::vector<int> floorIndices;
        float currentValue = 0.0f;  // 0..1

        void Serialize(engine::Archive& a);
    };

    std::string _musicEventPath;
    std::string _ambienceEventPath;
    std::string _pursuitMusicEventPath;
    // Seconds for a layer to go from 0 to 1 or back.
    float _crossfadeLength = 1.0f;
    // Seconds for the pursuit music to fade from full volume once the hunt ends; 0 or less ends it
    // in one frame.
    float _pursuitFadeLength = 1.0f;
    std::vector<FloorParameters> _floorParameters;
    std::vector<FloorParameters> _ambienceParameters;

    bool beingPursued() const { return _beingPursued; }
    bool pursuitMusicPlaying() const { return _pursuitMusicPlaying; }
    float pursuitMusicVolume() const { return _pursuitMusicVolume; }
    const engine::AudioEventInstance& musicInstance() const { return _musicEventInstance; }
    const engine::AudioEventInstance& ambienceInstance() const { return _ambientEventInstance; }
    const engine::AudioEventInstance& pursuitInstance() const { return _pursuitMusicEventInstance; }

    void PlayerCaughtEndReceived();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void UpdateLayers(std::vector<FloorParameters>& layers, engine::AudioEventInstance& instance, int floor,
                      float dt);
    // Releases the instance in either case; the argument chooses between a fade-out and an
    // immediate stop.
    void StopPursuit(bool fade);

    engine::AudioEventInstance _musicEventInstance;
    engine::AudioEventInstance _ambientEventInstance;
    engine::AudioEventInstance _pursuitMusicEventInstance;
    bool _beingPursued = false;
    bool _pursuitMusicPlaying = false;
    // The volume before clamping, which can end slightly below 0 after a fade.
    float _pursuitMusicVolume = 0.0f;
};
