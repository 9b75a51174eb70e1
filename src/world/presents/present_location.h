#pragma once
// A spot where the presents chapter may place a present; its type picks the template list.
#include "engine/core/behaviour.h"

class PresentLocation : public engine::Behaviour {
    ENGINE_TYPE(PresentLocation, engine::Behaviour)
  public:
    enum class LocationType { Normal = 0, Slime = 1, Lock = 2 };
    LocationType locationType = LocationType::Normal;

    void Serialize(engine::Archive& a) override;
};
