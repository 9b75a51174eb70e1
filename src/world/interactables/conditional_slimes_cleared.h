#pragma once
// Met when every listed slime that still exists has been vacuumed (in free roam); once the last
// is gone its triggers run, so a door can open by itself.
#include <vector>

#include "common/game_events/game_event_trigger.h"
#include "world/interactables/conditional.h"
#include "world/module_objects/module_object_vacuumable.h"

class Conditional_SlimesCleared : public Conditional {
    ENGINE_TYPE(Conditional_SlimesCleared, Conditional)
  public:
    std::vector<engine::Ref<ModuleObject_Vacuumable>> _vacuumables;
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> _eventsToTriggerOnCleared;

    int slimesCleared() const { return slimesCleared_; }

    void CheckAutoOpen();
    bool CheckConditionalFunction(Actor* actor) override;
    void Start() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    std::vector<engine::Ref<ModuleObject_Vacuumable>> distinct_;
    int slimesCleared_ = 0;
};
