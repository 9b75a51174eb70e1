#pragma once
// The electro cutter: a press at an active wire of a wire box holds the player still for
// `cutWireWaitTime` and then cuts the wire. A catch stops the cut: the wire stays whole.
#include "actors/multitool/modules/actor_multi_tool_module.h"
#include "common/utility/secure_event.h"
#include "engine/core/asset.h"
#include "engine/core/game_object.h"

class ModuleObject;
class ModuleObject_WireController;

class Actor_MultiToolModule_ElectroCutter : public Actor_MultiToolModule {
    ENGINE_TYPE(Actor_MultiToolModule_ElectroCutter, Actor_MultiToolModule)
  public:
    static constexpr const char* kTemplatePath = "templates/multitool/modules/ElectroCutter.json";
    static constexpr const char* kPickupPath = "templates/multitool/pickups/Pickup_ElectroCutter.json";
    static constexpr const char* kDataPath = "assets/multitool/ElectroCutter.json";

    engine::Ref<engine::Template> ambientCutterFxPrefab;
    float cutWireWaitTime = 1.0f;
    float enableFxWaitTime = 0.3f;

    // Raised when a cut starts.
    Orvak::Common::Utility::SecureEvent<> useElectroCutterEvent;

    bool cutting() const { return cutting_; }
    engine::GameObject* cutterFx() const { return cutterFx_.get(); }

    void SetModuleState(bool state) override;
    void UseModule() override;
    void DetectWire(ModuleObject* target);
    void StartCutWireRoutine(ModuleObject_WireController* wire);
    // A catch stops the cut; the loop stays off until the wake-up brings it back.
    void Caught();

    void AssignActorReferences(Actor* newActor) override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine CutWireRoutine(engine::Ref<ModuleObject_WireController> wire);

    engine::Ref<engine::GameObject> cutterFx_;
    engine::Coroutine cutRoutine_;
    bool cutting_ = false;
};
