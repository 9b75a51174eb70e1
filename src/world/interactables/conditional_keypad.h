#pragma once
// Passes once its keypad's door group has been unlocked, in every game state (so a door opened
// by a code stays usable through cinematics and popups). It never locks again.
#include <memory>

#include "engine/core/ref.h"
#include "world/doors/door_code.h"
#include "world/interactables/conditional.h"

class Interactable_Keypad;

class Conditional_Keypad : public Conditional {
    ENGINE_TYPE(Conditional_Keypad, Conditional)
  public:
    engine::Ref<Interactable_Keypad> _keypad;
    int _groupIndex = 0;

    bool CheckConditionalFunction(Actor* actor) override;
    bool unlocked() const { return _unlocked; }
    // Listener of DoorCodes' unlock event.
    void Unlock(std::shared_ptr<const DoorCode> code, int groupIndex);

    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool _unlocked = false;
};
