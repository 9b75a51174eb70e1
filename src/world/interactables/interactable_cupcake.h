#pragma once
// A cupcake in the world: it joins `Cupcakes::cupcakesInWorld` when it starts and leaves it when
// destroyed. Picking it up and throwing it come with the player's power-ups.
#include "world/interactables/interactable.h"

class Interactable_Cupcake : public Interactable {
    ENGINE_TYPE(Interactable_Cupcake, Interactable)
  public:
    void Start() override;
    void OnDestroy() override;
};
