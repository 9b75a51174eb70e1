/*
 * Places the opening's local box in the world and keeps its entry in the registry list that
 * OcclusionCulling reads.
 */
#include "engine/render/occlusion_portal.h"

#include "engine/core/archive.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(OcclusionPortal);

Bounds OcclusionPortal::worldBounds() const {
    return Bounds::FromCenterSize(center, size).Transformed(transform()->localToWorldMatrix());
}

OcclusionPortal::~OcclusionPortal() {
    RenderRegistry::Get().occlusionPortals.Remove(this);
}
void OcclusionPortal::OnEnable() {
    // Raises the list's version, which makes the next OcclusionCulling::Refresh link this portal
    // to its areas.
    RenderRegistry::Get().occlusionPortals.Add(this);
}
void OcclusionPortal::OnDisable() {
    RenderRegistry::Get().occlusionPortals.Remove(this);
}

void OcclusionPortal::Serialize(Archive& a) {
    Super::Serialize(a);
    a("center", center);
    a("size", size);
    // Unlike the box, this flag takes effect without a rebuild of the graph.
    a("open", open);
}

}  // namespace engine
