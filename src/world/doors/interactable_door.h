#pragma once
// A door between rooms: open or closed, locked or not. Using it opens or closes it (with a noise
// the monster hears); a locked door only rattles. Its off-mesh link through the doorway is on
// exactly while it is unlocked, and creatures that cross the link open it. While a creature
// following a path passes through, the player cannot use it. It registers with Pathing and in
// `doorLinks` when it starts and leaves both when destroyed.
#include <string>
#include <unordered_map>

#include "common/animation/simpler_animation.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/nav/off_mesh_link.h"
#include "engine/physics/collider.h"
#include "world/interactables/interactable.h"

class Interactable_Door : public Interactable {
    ENGINE_TYPE(Interactable_Door, Interactable)
  public:
    using DoorLinks = std::unordered_map<engine::Ref<engine::OffMeshLink>, engine::Ref<Interactable_Door>>;
    // Link to door, for the creatures crossing a doorway link. Each link belongs to one door.
    static const DoorLinks& doorLinks() { return _doorLinks; }

    // The door's reference point at the doorway centre; level set-up binds the door to the room
    // connection whose door point lies within 0.5 m of it.
    engine::Ref<engine::Transform> _rootObject;
    bool _lockedAtStart = false;
    // Forwards opens, in reverse closes.
    engine::Ref<SimplerAnimation> _openCloseAnimation;
    // The rattle of a locked door.
    engine::Ref<SimplerAnimation> _wiggleAnimation;
    engine::Ref<engine::OffMeshLink> _pathfindingLink;
    // Blocks the doorway while the door is closed.
    engine::Ref<engine::Collider> _collider;
    // The opening sound is the base's `_searchSoundEffect`.
    std::string _closeSoundEffect;
    std::string _lockSoundEffect;
    bool open = false;

    engine::Transform* rootObject() const { return _rootObject ? _rootObject.get() : transform(); }
    engine::OffMeshLink* pathfindingLink() const { return _pathfindingLink.get(); }
    bool locked() const { return _locked; }
    bool aiPassingThrough() const { return _aiPassingThrough; }

    bool CanInteract(Actor* actor) override;
    void Interact(Actor* actor) override;
    // Any attempt to open (the player, a creature, a lock): a locked door wiggles; otherwise it
    // opens or closes and makes a noise of 15 at the door.
    virtual void TryToOpen();
    void Lock();
    virtual void Unlock();
    void Open();
    void Close();
    void Wiggle();
    void BeginAIPassThrough() { _aiPassingThrough = true; }
    void EndAIPassThrough() { _aiPassingThrough = false; }

    // The debug key U unlocks every door, in development runs (--dev) and debug builds only.
    static bool DebugUnlockAllowed();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

    static void Reset() { _doorLinks.clear(); }

  protected:
    void PlayAtDoor(const std::string& eventPath);

  private:
    bool _locked = false;
    bool _aiPassingThrough = false;
    static inline DoorLinks _doorLinks;
};
