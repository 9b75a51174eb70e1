#pragma once
// Base of every world object the player can use. The conditionals, the game-event triggers and
// the interaction operations come with the interactable framework; for now it is the type that
// room connections name their door by.
#include "engine/core/behaviour.h"

class Interactable : public engine::Behaviour {
    ENGINE_TYPE(Interactable, engine::Behaviour)
};
