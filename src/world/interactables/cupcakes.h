#pragma once
// The cupcakes lying in the loaded scenes, which the monster takes as bait. Handles, so a cupcake
// freed with its scene (a restart) is never read.
#include <vector>

#include "engine/core/ref.h"

class Interactable_Cupcake;

class Cupcakes {
  public:
    static void RegisterCupcake(Interactable_Cupcake* cupcake);
    static void DeregisterCupcake(Interactable_Cupcake* cupcake);
    // The live ones, in the order they came.
    static std::vector<Interactable_Cupcake*> cupcakesInWorld();
    static void Reset();

  private:
    static std::vector<engine::Ref<Interactable_Cupcake>>& list();
};
