#pragma once
// One condition an interactable (or a room connection) must meet. The base condition is free
// roam in gameplay; `not` inverts the whole result of the kind's test.
#include "engine/core/behaviour.h"

class Actor;

class Conditional : public engine::Behaviour {
    ENGINE_TYPE(Conditional, engine::Behaviour)
  public:
    bool CheckConditional(Actor* actor) { return CheckConditionalFunction(actor) != not_; }
    // The kind's own test; the base answers whether the game is in free roam.
    virtual bool CheckConditionalFunction(Actor* actor);

    void Serialize(engine::Archive& a) override;

    // "not" in data.
    bool not_ = false;

  protected:
    static bool FreeRoam();
};
