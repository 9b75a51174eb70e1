#pragma once
// Base of everything drawn: a material (shared, or a per-renderer instance taken on the first
// call to material()), a lightmap slot with its scale-offset on the second UV set, and whether
// moving objects take their ambient light from the light probes.
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/animation/animated_float_target.h"
#include "engine/core/behaviour.h"
#include "engine/render/material.h"

namespace engine {

// A vertex of geometry built each frame (lines, trails, particles), drawn as triangles.
struct ColoredVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Animation clips drive the floats of the renderer's own material instance.
class Renderer : public Behaviour, public IAnimatedFloatTarget {
    ENGINE_TYPE(Renderer, Behaviour)
  public:
    bool SetAnimatedFloat(const std::string& property, float value) override;
    bool GetAnimatedFloat(const std::string& property, float& value) const override;

    ~Renderer() override;

    Material* sharedMaterial() const;
    void setSharedMaterial(Material* m);
    // This renderer's own copy of its material, made from the shared one on the first call.
    Material* material();
    void setMaterial(Material* m) { setSharedMaterial(m); }
    bool hasMaterialInstance() const { return instance_ != nullptr; }

    int lightmapIndex = -1;  // -1: not lightmapped
    glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
    bool useLightProbes = true;
    // Drawn as part of a merged static mesh (see StaticBatcher), not on its own.
    bool isPartOfStaticBatch() const { return inStaticBatch_; }

    // World-space bounds.
    virtual void GetBounds(glm::vec3& min, glm::vec3& max) const;
    // Renderers without a mesh build camera-facing triangles for each camera.
    virtual bool buildsGeometry() const { return false; }
    virtual void BuildGeometry(const glm::vec3& /*cameraPosition*/,
                               std::vector<ColoredVertex>& /*out*/) const {}

    void OnEnable() override;
    void OnDisable() override;
    void Serialize(Archive& a) override;

  private:
    friend class StaticBatcher;
    MaterialSlot shared_;
    std::unique_ptr<Material> instance_;
    bool inStaticBatch_ = false;
};

}  // namespace engine
