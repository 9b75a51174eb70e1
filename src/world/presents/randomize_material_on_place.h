#pragma once
// Marks a placed prop whose material could vary; it changes nothing.
#include "engine/core/behaviour.h"

class RandomizeMaterialOnPlace : public engine::Behaviour {
    ENGINE_TYPE(RandomizeMaterialOnPlace, engine::Behaviour)
};
