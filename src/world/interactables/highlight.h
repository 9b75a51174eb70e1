#pragma once
// The "in reach" flag of an interactable, switched by the player's interaction behaviour when
// the object enters or leaves its range. Kinds show it (an outline).
#include "engine/core/behaviour.h"

class Highlight : public engine::Behaviour {
    ENGINE_TYPE(Highlight, engine::Behaviour)
  public:
    bool highlighted() const { return _highlighted; }
    void EnableHighlight() { _highlighted = true; }
    void DisableHighlight() { _highlighted = false; }

  private:
    bool _highlighted = false;
};
