#pragma once
// A padlock: locked from its first frame, open after its first use.
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "world/interactables/interactable.h"

class Interactable_Lock : public Interactable {
    ENGINE_TYPE(Interactable_Lock, Interactable)
  public:
    void Interact(Actor* actor) override;
    // Logs the state and shows exactly one of the two state objects.
    virtual void SetLockState(bool state);
    bool locked() const { return _locked; }

    void Start() override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::GameObject> _lockedStateGO;
    engine::Ref<engine::GameObject> _unlockedStateGO;

  private:
    bool _locked = false;
};
