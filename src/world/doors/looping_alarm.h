#pragma once
// The alarm a wrong keypad code sets off: a looping sound at the alarm and, every frame while it
// sounds, the monster woken and a noise of 100 at the alarm's noise point. A second Play while it
// sounds is ignored, so it never restarts or lasts longer.
#include <string>

#include "engine/audio/audio_event_instance.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

class LoopingAlarm : public engine::Behaviour {
    ENGINE_TYPE(LoopingAlarm, engine::Behaviour)
  public:
    static constexpr float kAlarmNoise = 100.0f;

    std::string _alarmSFXString;
    engine::Ref<engine::Transform> _alarmNoisePos;

    // Sounds for `time` seconds of game time; a time that is not above 0 (or not a number)
    // sounds for one frame.
    void Play(float time);
    bool playing() const { return _loopingSoundPlaying; }

    // A disabled alarm falls silent (its routine stops with it).
    void OnDisable() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine PlayRoutine(float time);
    void StopSound();

    engine::AudioEventInstance _loopingAlarmSoundInstance;
    engine::Coroutine _playRoutine;
    bool _loopingSoundPlaying = false;
};
