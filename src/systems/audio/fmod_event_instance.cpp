/*
 * Runs one sound event for the life of a scene component. Start launches a delayed routine on the
 * shared coroutine host, the routine creates, places and starts the instance, and the instance is
 * then entered in the event registry. OnDestroy undoes whichever of these steps has been reached.
 */
#include "systems/audio/fmod_event_instance.h"

#include "common/utility/coroutine_runner.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "systems/audio/fmod_event_manager.h"

ENGINE_REGISTER_TYPE(FMOD_EventInstance);

void FMOD_EventInstance::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_fmodEvent", _fmodEvent);
    a("_initializeAfterSeconds", _initializeAfterSeconds);
    a("_paramterCount", _paramterCount);
}

// The assigned emitter wins over a sibling one; with neither, the path is empty and StartEvent
// does nothing.
std::string FMOD_EventInstance::EventPath() const {
    const engine::AudioEventEmitter* e =
        _fmodEvent ? _fmodEvent.get() : GetComponent<engine::AudioEventEmitter>();
    return e ? e->eventPath() : std::string();
}

engine::Routine FMOD_EventInstance::InitializeAfter(engine::Ref<FMOD_EventInstance> self, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    // Destroyed while waiting: start nothing, or the loop would play with no one to stop it.
    FMOD_EventInstance* c = self.get();
    if (!c || c->destroyRequested()) co_return;
    // Cleared before starting, so OnDestroy does not try to stop a routine that has already done
    // its waiting.
    c->_routine = {};
    c->StartEvent();
}

void FMOD_EventInstance::Start() {
    // On the persistent host, as the routine outlives nothing here but must not stop when
    // this behaviour is disabled.
    _routine =
        Orvak::Common::Utility::CoroutineRunner::RunCoroutine(InitializeAfter(this, _initializeAfterSeconds));
}

void FMOD_EventInstance::StartEvent() {
    auto* audio = engine::AudioEngine::Current();
    std::string path = EventPath();
    if (!audio || path.empty()) return;
    _eventInstance = audio->CreateInstance(path);
    // The position is taken once, at the start; nothing here moves the sound with the object
    // later.
    _eventInstance.Set3DPosition(transform()->position());
    _eventInstance.Start();
    // Remembered because the registry needs the same key again at destruction, when the emitter
    // may be gone or name another event.
    _startedPath = path;
    FMODEventManager::RegisterEvent(path, _eventInstance);
}

void FMOD_EventInstance::OnDestroy() {
    if (_routine) Orvak::Common::Utility::CoroutineRunner::StopCoroutine(_routine);
    _routine = {};
    // An empty path means the event was not started, so there is no entry to remove. Removal comes
    // before the release, so the registry does not keep a released instance.
    if (!_startedPath.empty()) FMODEventManager::DeregisterEvent(_startedPath, _eventInstance);
    _eventInstance.Stop(engine::AudioStopMode::AllowFadeOut);
    _eventInstance.Release();
    _eventInstance = {};
}
