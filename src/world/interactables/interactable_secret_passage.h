#pragma once
// A hidden way through (the bookcase): its link starts off and opens to creatures once used.
#include "engine/core/ref.h"
#include "engine/nav/off_mesh_link.h"
#include "world/interactables/interactable.h"

class Interactable_SecretPassage : public Interactable {
    ENGINE_TYPE(Interactable_SecretPassage, Interactable)
  public:
    void Interact(Actor* actor) override;
    void Serialize(engine::Archive& a) override;

    engine::Ref<engine::OffMeshLink> _link;
};
