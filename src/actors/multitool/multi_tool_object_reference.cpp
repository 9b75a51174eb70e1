/*
 * Dresses the tool skin for the selected module. `Initialize` collects the light materials and
 * subscribes to the tool's module change; each change then recolours the lights and sets the goo,
 * while `Update` keeps the glass in step with the remembered data.
 */
#include "actors/multitool/multi_tool_object_reference.h"

#include "actors/multitool/actor_multi_tool.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"

ENGINE_REGISTER_TYPE(MultiToolObjectReference);

void MultiToolObjectReference::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("animator", animator);
    a("heightBone", heightBone);
    a("cameraParentBone", cameraParentBone);
    a("genericFxPos", genericFxPos);
    a("electroCutter", electroCutter);
    a("lockpickSparks", lockpickSparks);
    a("vacuumCone", vacuumCone);
    a("exHammerSteam", exHammerSteam);
    a("exHammerSteamStreamers", exHammerSteamStreamers);
    a("glass", glass);
    a("suckPoint", suckPoint);
    a("lightRenderers", lightRenderers);
    a("gooRenderer", gooRenderer);
    a("offColor", offColor);
    a("Pippet", Pippet);
    a("Dorra", Dorra);
    a("Bastel", Bastel);
    a("Wuffin", Wuffin);
    a("Nubbin", Nubbin);
    a("Rulo", Rulo);
    a("Jorvi", Jorvi);
}

// The list is cleared first, so a repeated call does not collect the materials twice. It is filled
// before subscribing because `SetModuleColors` tints only what it holds.
void MultiToolObjectReference::Initialize(Actor_MultiTool* parentMultitool) {
    savedMaterials_.clear();
    for (auto& r : lightRenderers)
        if (auto* renderer = r.get()) savedMaterials_.emplace_back(renderer->material());
    if (parentMultitool)
        parentMultitool->moduleChangedEvent.AddListener(this, &MultiToolObjectReference::SetModuleColors);
}

void MultiToolObjectReference::SetModuleColors(MultiToolModuleData* /*oldData*/,
                                               MultiToolModuleData* newData) {
    // Null data leaves the previous colours and the remembered module as they were.
    if (!newData) return;
    if (auto* goo = gooRenderer.get()) {
        auto* material = newData->gooMaterial.material.get();
        goo->gameObject()->SetActive(material != nullptr);
        if (material) goo->setSharedMaterial(material);
    }
    for (auto& m : savedMaterials_)
        if (auto* material = m.get()) material->SetColor(engine::Material::kEmissionColor, newData->color);
    currentToolData_ = newData;
}

void MultiToolObjectReference::Update() {
    auto* data = currentToolData_.get();
    if (!data) return;
    // Equal flags mean a mismatch: glass active (true) with `disableGlass` true must be hidden.
    // `SetActive` is thus called only when the state has to change.
    if (auto* g = glass.get(); g && g->gameObject()->activeSelf() == data->disableGlass)
        g->gameObject()->SetActive(!data->disableGlass);
}
