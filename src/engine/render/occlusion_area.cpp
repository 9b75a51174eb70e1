/*
 * Places a local box in the world and keeps the component's entry in the registry list from which
 * OcclusionCulling builds its graph.
 */
#include "engine/render/occlusion_area.h"

#include "engine/core/archive.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(OcclusionArea);

Bounds OcclusionArea::worldBounds() const {
    return Bounds::FromCenterSize(center, size).Transformed(transform()->localToWorldMatrix());
}

OcclusionArea::~OcclusionArea() {
    // Removal is by handle, so repeating it after OnDisable finds nothing to erase.
    RenderRegistry::Get().occlusionAreas.Remove(this);
}
void OcclusionArea::OnEnable() {
    RenderRegistry::Get().occlusionAreas.Add(this);
}
void OcclusionArea::OnDisable() {
    RenderRegistry::Get().occlusionAreas.Remove(this);
}

void OcclusionArea::Serialize(Archive& a) {
    Super::Serialize(a);
    a("center", center);
    a("size", size);
}

}  // namespace engine
