#pragma once
// Something the extinguisher hammer breaks, holding a door shut: each hit costs a hit point and
// the last one breaks it, which unlocks the door and swings it open.
#include <string>
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "world/doors/interactable_door.h"
#include "world/module_objects/module_object.h"

class ModuleObject_Breakable : public ModuleObject {
    ENGINE_TYPE(ModuleObject_Breakable, ModuleObject)
  public:
    engine::Ref<Interactable_Door> _door;
    int totalHP = 3;
    std::string _breakBoardSFXString;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _eventsOnComplete;

    int hp() const { return hp_; }
    bool broken() const { return broken_; }

    void Init() { hp_ = totalHP; }
    virtual void CheckHit();
    virtual void Break();
    virtual void Hit();

    void Start() override;
    void Serialize(engine::Archive& a) override;

  protected:
    int hp_ = 0;
    bool broken_ = false;
};
