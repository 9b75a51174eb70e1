/*
 * Registers a probe group with the render registry while it is enabled, and serializes its local
 * probe positions.
 */
#include "engine/render/light_probe_group.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(LightProbeGroup);

LightProbeGroup::~LightProbeGroup() {
    // LightProbes walks this list and dereferences its entries, so a dead group must leave it.
    RenderRegistry::Get().probeGroups.Remove(this);
}
void LightProbeGroup::OnEnable() {
    RenderRegistry::Get().probeGroups.Add(this);
}
void LightProbeGroup::OnDisable() {
    RenderRegistry::Get().probeGroups.Remove(this);
}
void LightProbeGroup::Serialize(Archive& a) {
    Super::Serialize(a);
    a("probePositions", probePositions);
}

}  // namespace engine
