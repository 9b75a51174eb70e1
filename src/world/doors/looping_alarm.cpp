/*
 * Plays the alarm's sound while a per-frame routine wakes the monster and makes noise until the
 * time is up. The sound is optional: without an audio engine or an event name the routine runs all
 * the same, and _loopingSoundPlaying still blocks a second Play. StopSound brings flag and sound
 * back to idle, both at the normal end and on disabling.
 */
#include "world/doors/looping_alarm.h"

#include "ai/navigation/noise.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(LoopingAlarm);

void LoopingAlarm::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_alarmSFXString", _alarmSFXString);
    a("_alarmNoisePos", _alarmNoisePos);
}

void LoopingAlarm::Play(float time) {
    if (_loopingSoundPlaying) return;
    if (auto* audio = engine::AudioEngine::Current(); audio && !_alarmSFXString.empty()) {
        _loopingAlarmSoundInstance = audio->CreateInstance(_alarmSFXString);
        _loopingAlarmSoundInstance.Set3DPosition(transform()->position());
        _loopingAlarmSoundInstance.Start();
    }
    _loopingSoundPlaying = true;
    if (!_playRoutine.running()) _playRoutine = StartCoroutine(PlayRoutine(time));
}

engine::Routine LoopingAlarm::PlayRoutine(float time) {
    // Not `time > 0` also catches NaN: such an alarm has sounded once its first frame is over.
    const bool timed = time > 0.0f;
    for (float timer = 0.0f; timer < 1.0f;) {
        Noise::wakeMonsterEvent().Invoke();
        auto* at = _alarmNoisePos ? _alarmNoisePos.get() : transform();
        Noise::MakeNoise(at->position(), kAlarmNoise);
        // The timer counts the share of the time that has passed, from 0 to 1. With a time of 4
        // and frames of 0.1 s each pass adds 0.025, about 40 passes; an untimed alarm adds 1 and
        // makes a single pass.
        timer += timed ? engine::Time::deltaTime() / time : 1.0f;
        co_await engine::WaitNextFrame{};
    }
    StopSound();
    _playRoutine = {};
}

void LoopingAlarm::StopSound() {
    if (_loopingAlarmSoundInstance.isValid()) {
        _loopingAlarmSoundInstance.Stop(engine::AudioStopMode::AllowFadeOut);
        _loopingAlarmSoundInstance.Release();
    }
    // Emptying the handle keeps OnDestroy from releasing the same instance again.
    _loopingAlarmSoundInstance = {};
    _loopingSoundPlaying = false;
}

void LoopingAlarm::OnDisable() {
    if (_loopingSoundPlaying) StopSound();
    _playRoutine = {};
}

void LoopingAlarm::OnDestroy() {
    if (_loopingAlarmSoundInstance.isValid()) {
        // Cut off at once here, whereas StopSound lets it fade.
        _loopingAlarmSoundInstance.Stop(engine::AudioStopMode::Immediate);
        _loopingAlarmSoundInstance.Release();
    }
}
