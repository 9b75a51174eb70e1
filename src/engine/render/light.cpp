/*
 * Keeps the render registry's list of lights in step with the component's enable state, and names
 * the settings that pass through an Archive.
 */
#include "engine/render/light.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Light);

Light::~Light() {
    // Destruction unregisters as well, so the registry is not left holding a deleted light.
    RenderRegistry::Get().lights.Remove(this);
}
void Light::OnEnable() {
    RenderRegistry::Get().lights.Add(this);
}
void Light::OnDisable() {
    RenderRegistry::Get().lights.Remove(this);
}

void Light::Serialize(Archive& a) {
    Super::Serialize(a);
    a("lightType", type);  // "type" names the component in data files
    a("color", color);
    a("intensity", intensity);
    a("range", range);
    a("spotAngle", spotAngle);
    a("shadows", shadows);
    a("shadowStrength", shadowStrength);
}

}  // namespace engine
