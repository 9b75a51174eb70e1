#pragma once
// The player's multitool: the slots and the modules in them, the skin it shows, the short
// cooldown every tool action shares, and the events everything that follows the tool hears.
// Module behaviours are put on the player actor when picked up and taken off when dropped.
#include <memory>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>

#include "actors/framework/actor_behaviour.h"
#include "actors/multitool/module_slot.h"
#include "actors/multitool/multi_tool_database.h"
#include "common/utility/secure_event.h"
#include "engine/core/routine.h"
#include "engine/core/transform.h"

class Actor_Camera;
class Actor_Hide;
class Actor_FPSRaycaster;
class Actor_Input;
class Actor_MultiToolModule;
class MultiToolObjectReference;
class StoreItemData;
class UpgradeData;

// Old and new module data; "Empty" stands for an empty slot.
class ModuleChangeEvent
    : public Orvak::Common::Utility::SecureEvent<MultiToolModuleData*, MultiToolModuleData*> {};
class ModuleSlotEvent : public Orvak::Common::Utility::SecureEvent<const ModuleSlot&> {};

class Actor_MultiTool : public ActorBehaviour {
    ENGINE_TYPE(Actor_MultiTool, ActorBehaviour)
  public:
    engine::Ref<MultiToolDatabase> moduleDatabase;
    engine::Ref<UpgradeData> extraModuleData;
    engine::Ref<engine::Transform> equippedModulesHolder;
    engine::Ref<engine::Transform> dropModuleLocation;
    engine::Ref<engine::Transform> skinParent;
    float actionCooldownTime = 0.3f;

    ModuleChangeEvent moduleChangedEvent;
    ModuleSlotEvent modulePickedUpEvent;
    ModuleSlotEvent moduleDroppedEvent;
    Orvak::Common::Utility::SecureEvent<> moduleCountChangedEvent;
    // Every distinct module has been picked up in this run.
    Orvak::Common::Utility::SecureEvent<> allUniqueModulesCollectedEvent;

    MultiToolObjectReference* multiToolObjectReference() const;
    bool actionAvailable() const { return actionAvailable_; }
    int selectedSlotIndex() const { return selectedSlotIndex_; }
    int moduleSlotCount() const { return moduleSlotCount_; }
    int slotsUnlocked() const { return slotsUnlocked_; }
    int collectedModulesCount() const { return static_cast<int>(collectedModules_.size()); }
    const std::vector<ModuleSlot>& moduleSlots() const { return moduleSlots_; }

    // Takes the module of a world pickup at `pos`; false (and logged) when it cannot, so the
    // pickup stays where it lies.
    bool InteractWithModule(MultiToolModuleData* data, const glm::vec3& pos);
    bool HasModule(const MultiToolModuleData* data) const;
    Actor_MultiToolModule* GetEquippedModule() const;
    bool IsModuleSlotOpen(int index) const;
    void StartActionCooldown();

    void DropSelectedModule(const glm::vec3& position);
    void CycleModule();
    void CycleToSlot(ModuleSlot& slot);
    bool AddModule(MultiToolModuleData* data, ModuleSlot& slot);
    void RemoveSelectedModule();
    void PlaceModulePickup(MultiToolModuleData* data, const glm::vec3& position);
    bool ModuleSlotOpen() const;
    ModuleSlot* GetOpenModuleSlot();
    bool ModuleActive() const;
    // Where a pickup dropped toward `position` lands (the fallback when the way is blocked).
    glm::vec3 DropPoint(const glm::vec3& position) const;

    void OnItemPurchased(StoreItemData* data, int quantity);

    void InitializeBehaviour(Actor* newActor) override;
    void AssignActorReferences(Actor* newActor) override;
    void UpdateBehaviour() override;
    void TerminateBehaviour() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    MultiToolModuleData* EmptyData();
    MultiToolDatabase* database() const;
    ModuleSlot* SelectedSlot();
    void InstantiateSkin();
    engine::Routine ActionCooldown();

    int selectedSlotIndex_ = 0;
    int moduleSlotCount_ = 3;
    int slotsUnlocked_ = 2;
    std::vector<ModuleSlot> moduleSlots_;
    std::unordered_set<engine::Ref<MultiToolModuleData>> collectedModules_;
    engine::Ref<MultiToolObjectReference> multiToolObjectReference_;
    engine::Ref<Actor_Input> input_;
    engine::Ref<Actor_FPSRaycaster> fPSRaycaster_;
    engine::Ref<Actor_Camera> camera_;
    engine::Ref<Actor_Hide> hide_;
    engine::Coroutine actionCooldownRoutine_;
    bool actionAvailable_ = true;
    std::unique_ptr<MultiToolModuleData> builtInEmpty_;
};
