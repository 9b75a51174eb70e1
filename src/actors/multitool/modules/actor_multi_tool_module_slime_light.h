#pragma once
// The slime light: a press toggles it; while it is on, the hidden message under the crosshair
// shows, every frame.
#include <vector>

#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "common/game_events/game_event_trigger.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"

class ModuleObject;

class Actor_MultiToolModule_SlimeLight : public Actor_MultiToolModule {
    ENGINE_TYPE(Actor_MultiToolModule_SlimeLight, Actor_MultiToolModule)
  public:
    std::vector<Orvak::Common::GameEvents::GameEventTrigger> eventsToTriggerToggleLight;
    engine::Ref<engine::Template> slimeLightFxPrefab;

    // The new light state, at every toggle (and when deselection, a drop or a catch puts it off).
    Orvak::Common::Utility::BoolEvent slimeLightActivatedEvent;

    bool lightActive() const { return lightActive_; }
    engine::GameObject* slimeLightFx() const { return slimeLightFx_.get(); }

    void SetModuleState(bool state) override;
    void UseModule() override;
    void ShineLight();
    void SetState();
    void TurnOffSlimeLight();
    void DetectLightable(ModuleObject* target);

    void AssignActorReferences(Actor* newActor) override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void Switch(bool on);

    engine::Ref<engine::GameObject> slimeLightFx_;
    bool lightActive_ = false;
};
