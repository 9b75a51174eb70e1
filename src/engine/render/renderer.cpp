/*
 * Resolves which material a renderer draws with and keeps the renderer listed in RenderRegistry
 * while it is enabled. A private instance, once made by material(), hides the shared slot until it
 * is reset. Animated floats are written through that instance, so other users of the shared
 * material don't change with them.
 */
#include "engine/render/renderer.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/render/render_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Renderer);

RenderRegistry& RenderRegistry::Get() {
    static RenderRegistry r;
    return r;
}

Renderer::~Renderer() {
    RenderRegistry::Get().renderers.Remove(this);
}

Material* Renderer::sharedMaterial() const {
    if (instance_) return instance_.get();
    return shared_.material.get();
}

void Renderer::setSharedMaterial(Material* m) {
    // The instance has to go first, or sharedMaterial() would keep returning it and hide the new
    // material.
    instance_.reset();
    shared_.material = m;
}

Material* Renderer::material() {
    if (instance_) return instance_.get();
    Material* base = shared_.material.get();
    // With no shared material the instance starts as a blank one, so the result is not null.
    instance_ = base ? base->Clone() : std::make_unique<Material>();
    if (!base) instance_->setName("Default-Material (Instance)");
    // Lets the material side drop the instance; the renderer then falls back to its shared slot.
    instance_->SetInstanceOwner([this] { instance_.reset(); });
    return instance_.get();
}

void Renderer::GetBounds(glm::vec3& min, glm::vec3& max) const {
    min = max = transform()->position();
}

void Renderer::OnEnable() {
    RenderRegistry::Get().renderers.Add(this);
}

void Renderer::OnDisable() {
    RenderRegistry::Get().renderers.Remove(this);
}

void Renderer::Serialize(Archive& a) {
    Super::Serialize(a);
    a("material", shared_);
    a("lightmapIndex", lightmapIndex);
    a("lightmapScaleOffset", lightmapScaleOffset);
    a("useLightProbes", useLightProbes);
}

bool Renderer::SetAnimatedFloat(const std::string& property, float value) {
    Material* shared = sharedMaterial();
    // Checked before material() is called, so an unknown property does not cost the renderer a
    // needless private copy.
    if (!shared || !shared->HasProperty(property)) return false;
    material()->SetFloat(property, value);
    return true;
}

bool Renderer::GetAnimatedFloat(const std::string& property, float& value) const {
    Material* shared = sharedMaterial();
    if (!shared || !shared->HasProperty(property)) return false;
    value = shared->GetFloat(property);
    return true;
}

}  // namespace engine
