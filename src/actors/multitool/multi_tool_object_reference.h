#pragma once
// On the instantiated tool skin: its bones and effect points for the behaviours that use them,
// and the colours of the selected module on its lights, its goo and its glass.
#include <vector>

#include <glm/vec4.hpp>

#include "actors/multitool/multi_tool_module_data.h"
#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

class Actor_MultiTool;

class MultiToolObjectReference : public engine::Behaviour {
    ENGINE_TYPE(MultiToolObjectReference, engine::Behaviour)
  public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Transform> heightBone;
    engine::Ref<engine::Transform> cameraParentBone;
    engine::Ref<engine::Transform> genericFxPos;
    engine::Ref<engine::Transform> electroCutter;
    std::vector<engine::Ref<engine::Transform>> lockpickSparks;
    engine::Ref<engine::GameObject> vacuumCone;
    engine::Ref<engine::Transform> exHammerSteam;
    engine::Ref<engine::GameObject> exHammerSteamStreamers;
    engine::Ref<engine::Renderer> glass;
    engine::Ref<engine::Transform> suckPoint;
    std::vector<engine::Ref<engine::Renderer>> lightRenderers;
    engine::Ref<engine::Renderer> gooRenderer;
    glm::vec4 offColor{0.0f, 0.0f, 0.0f, 1.0f};
    // One figure per family member, shown by the family store.
    engine::Ref<engine::GameObject> Pippet, Dorra, Bastel, Wuffin, Nubbin, Rulo, Jorvi;

    const std::vector<engine::Ref<engine::Material>>& savedMaterials() const { return savedMaterials_; }
    MultiToolModuleData* currentToolData() const { return currentToolData_.get(); }

    void Initialize(Actor_MultiTool* parentMultitool);
    void SetModuleColors(MultiToolModuleData* oldData, MultiToolModuleData* newData);

    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    std::vector<engine::Ref<engine::Material>> savedMaterials_;
    engine::Ref<MultiToolModuleData> currentToolData_;
};
