#pragma once
// Passes in free roam once atomic lock `_doorNum` (0..9) is unlocked.
#include "world/interactables/conditional.h"

class Conditional_LockPicked : public Conditional {
    ENGINE_TYPE(Conditional_LockPicked, Conditional)
  public:
    int _doorNum = 0;

    bool CheckConditionalFunction(Actor* actor) override;
    void Serialize(engine::Archive& a) override;

  private:
    bool _reported = false;
};
