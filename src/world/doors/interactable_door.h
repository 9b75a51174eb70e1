#pragma once
// A door between rooms: open or closed, locked or not. Its off-mesh link through the doorway is
// switched on exactly while it is unlocked, and creatures that cross the link open it. It
// registers with Pathing and in `doorLinks` when it starts and leaves both when destroyed.
// The animations, sounds and player interaction come with the doors and locks.
#include <unordered_map>

#include "engine/core/ref.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/collider.h"
#include "world/interactables/interactable.h"

class Interactable_Door : public Interactable {
    ENGINE_TYPE(Interactable_Door, Interactable)
  public:
    using DoorLinks = std::unordered_map<engine::Ref<engine::OffMeshLink>, engine::Ref<Interactable_Door>>;
    // Link to door, for the creatures crossing a doorway link. Each link belongs to one door.
    static const DoorLinks& doorLinks() { return _doorLinks; }

    // The door's reference point at the doorway centre.
    engine::Ref<engine::Transform> _rootObject;
    bool _lockedAtStart = false;
    engine::Ref<engine::OffMeshLink> _pathfindingLink;
    // Blocks the doorway while the door is closed.
    engine::Ref<engine::Collider> _collider;
    bool open = false;

    engine::Transform* rootObject() const { return _rootObject ? _rootObject.get() : transform(); }
    engine::OffMeshLink* pathfindingLink() const { return _pathfindingLink.get(); }
    bool locked() const { return _locked; }
    bool aiPassingThrough() const { return _aiPassingThrough; }

    // Any attempt to open: a locked door stays as it is; otherwise it opens or closes and makes
    // a noise of 15 at the door.
    virtual void TryToOpen();
    void Lock();
    void Unlock();
    void Open();
    void Close();
    void BeginAIPassThrough() { _aiPassingThrough = true; }
    void EndAIPassThrough() { _aiPassingThrough = false; }

    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

    static void Reset() { _doorLinks.clear(); }

  private:
    bool _locked = false;
    bool _aiPassingThrough = false;
    static inline DoorLinks _doorLinks;
};
