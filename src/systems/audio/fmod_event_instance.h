#pragma once
// Starts its emitter's event a set time after the component first runs, and stops it when the
// component is destroyed.
#include <string>

#include "engine/audio/audio_event_emitter.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

class FMOD_EventInstance : public engine::Behaviour {
    ENGINE_TYPE(FMOD_EventInstance, engine::Behaviour)
  public:
    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

    const engine::AudioEventInstance& eventInstance() const { return _eventInstance; }

  private:
    static engine::Routine InitializeAfter(engine::Ref<FMOD_EventInstance> self, float seconds);
    void StartEvent();
    std::string EventPath() const;

    engine::Ref<engine::AudioEventEmitter> _fmodEvent;  // a sibling emitter when empty
    float _initializeAfterSeconds = 0.0f;
    engine::AudioEventInstance _eventInstance;
    int _paramterCount = 0;

    std::string _startedPath;
    engine::Coroutine _routine;
};
