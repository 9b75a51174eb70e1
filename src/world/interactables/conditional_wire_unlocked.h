#pragma once
// Passes in free roam once wire door `_doorNum` (0..4) is unlocked.
#include "world/interactables/conditional.h"

class Conditional_WireUnlocked : public Conditional {
    ENGINE_TYPE(Conditional_WireUnlocked, Conditional)
  public:
    int _doorNum = 0;

    bool CheckConditionalFunction(Actor* actor) override;
    void Serialize(engine::Archive& a) override;

  private:
    bool _reported = false;
};
