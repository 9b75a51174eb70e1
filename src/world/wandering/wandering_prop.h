#pragma once
// The piece of furniture that wanders: its searchable counts the finds.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "world/interactables/interactable_searchable.h"

class WanderingProp : public engine::Behaviour {
    ENGINE_TYPE(WanderingProp, engine::Behaviour)
  public:
    Interactable_Searchable* searchable() const { return _searchable.get(); }
    void Serialize(engine::Archive& a) override;

    engine::Ref<Interactable_Searchable> _searchable;
};
