#pragma once
// Base of every multitool module: a behaviour the multitool puts on the player while the module
// is held. It acts only while selected (`active`), owns one loop sound and one pending delayed
// call, and brings its loop back after the player wakes.
#include <functional>
#include <string>

#include "actors/framework/actor_behaviour.h"
#include "actors/multitool/multi_tool_module_data.h"
#include "engine/audio/audio_event_instance.h"
#include "engine/core/routine.h"

class Actor_Align;
class Actor_FPSRaycaster;
class Actor_Hide;
class Actor_Input;
class Actor_MultiTool;
class Actor_PlayerMovement;
namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine

class Actor_MultiToolModule : public ActorBehaviour {
    ENGINE_TYPE(Actor_MultiToolModule, ActorBehaviour)
  public:
    static constexpr float kSoundAfterWakeDelay = 3.967f;

    engine::Ref<MultiToolModuleData> moduleData;
    std::string startSFXString;
    std::string endSFXString;
    std::string loopSFXString;

    bool moduleActive() const { return active; }
    bool soundLoopPlaying() const { return soundInstance.isValid(); }
    bool waitAndCallPending() const { return waitAndCallRoutine.running(); }

    // Selected (true) or not any more (false). Deselection cancels a pending wake-up loop.
    virtual void SetModuleState(bool state);
    // Every frame while selected.
    virtual void UseModule();
    // True during an action that cycling and dropping must not interrupt.
    virtual bool PerformingAction() const { return false; }

    // At most one loop runs: starting a running loop does nothing.
    void SetSoundLoopActive(bool loopActive);
    // The first pending call wins; a request while one is pending is dropped.
    void StartWaitAndCall(float waitTime, std::function<void()> callback);
    void StopWaitAndCall();
    // After a respawn the loop returns 3.967 s later, if the module is still selected then.
    void EnableSoundAfterWake();
    // A catch stops the loop.
    void CaughtStopLoop();

    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  protected:
    Actor_MultiTool* multiTool() const;
    // Any hiding state but None: entering, hidden or leaving.
    bool Hiding() const;
    // Carrying a holdable: the use key (F) drops it instead.
    bool HandsFull() const;
    void PlayOneShot(const std::string& path) const;
    // The module's effect made under its mount on the tool, or null (logged with `field`).
    engine::GameObject* InstantiateFx(const engine::Ref<engine::Template>& prefab, engine::Transform* mount,
                                      const char* field) const;

    bool active = false;
    // The player's behaviours the modules act through, looked up once per actor.
    engine::Ref<Actor_FPSRaycaster> fPSRaycaster_;
    engine::Ref<Actor_Input> input_;
    engine::Ref<Actor_PlayerMovement> playerMovement_;
    engine::Ref<Actor_Align> scare_;
    engine::AudioEventInstance soundInstance;
    engine::Coroutine waitAndCallRoutine;

  private:
    engine::Routine WaitAndCall(float waitTime, std::function<void()> callback);

    engine::Ref<Actor_MultiTool> multiTool_;
    engine::Ref<Actor_Hide> hide_;
    bool wakeSoundPending_ = false;
};
