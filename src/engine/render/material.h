#pragma once
// A material: a shader by name and named properties (colours, floats, vectors, textures), as a
// data file in data/materials/*.json, a data asset or written inline:
//   {"shader": "Standard", "colors": {"_Color": "#806040", "_EmissionColor": [2, 0.4, 0.1]},
//    "floats": {"_Glossiness": 0.4}, "vectors": {}, "textures": {"_MainTex": "textures/wood.png"},
//    "renderQueue": 2000, "cull": "Back"}
// "cull" names the faces not drawn: "Back" (the default), "Front" (an outline hull drawn around
// its object) or "Off" (both sides).
// Colours are linear RGB(A); an emission colour above 1 glows (and blooms at high quality).
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/core/result.h"
#include "engine/render/texture_2d.h"

namespace engine {

enum class CullMode { Off = 0, Front = 1, Back = 2 };
// How a material's emission takes part in global illumination. Lighting scenarios mark the
// materials they refresh as baked emissive; the flag is stored with the material.
enum class MaterialGlobalIlluminationFlags { None = 0, BakedEmissive = 2 };

class Material : public Asset {
    ENGINE_TYPE(Material, Asset)
  public:
    // The emission colour property the lit shaders read (lamps are lit by setting it).
    static constexpr const char* kEmissionColor = "_EmissionColor";

    Material() = default;
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}

    // A material file under data/ ("materials/Box.json"), loaded once and shared.
    static Result<Material*> Load(const std::string& path);
    // The same file read into a material of the caller's own, not kept by the asset database.
    static Result<std::unique_ptr<Material>> Read(const std::string& path);
    // An independent copy (a per-renderer instance), owned by the caller.
    std::unique_ptr<Material> Clone() const;

    const std::string& shader() const { return shader_; }
    void setShader(std::string name);
    int renderQueue() const { return renderQueue_; }
    void setRenderQueue(int q);
    bool transparent() const { return renderQueue_ >= 3000; }
    CullMode cullMode() const { return cullMode_; }
    void setCullMode(CullMode mode);

    bool HasProperty(const std::string& name) const;
    void SetColor(const std::string& name, const glm::vec4& c);
    glm::vec4 GetColor(const std::string& name) const;  // white when unset ("_Color") else black
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, const glm::vec4& v);
    glm::vec4 GetVector(const std::string& name) const;
    void SetTexture(const std::string& name, Texture2D* texture);
    Texture2D* GetTexture(const std::string& name) const;
    // "_Color" and "_MainTex".
    glm::vec4 color() const { return GetColor("_Color"); }
    void setColor(const glm::vec4& c) { SetColor("_Color", c); }
    // Takes every property of `other` (the shader, queue and illumination flags stay).
    void CopyPropertiesFromMaterial(const Material& other);
    MaterialGlobalIlluminationFlags globalIlluminationFlags() const { return giFlags_; }
    void setGlobalIlluminationFlags(MaterialGlobalIlluminationFlags f) { giFlags_ = f; }

    const std::map<std::string, glm::vec4>& vectors() const { return vectors_; }  // colours too
    const std::map<std::string, float>& floats() const { return floats_; }
    const std::map<std::string, Ref<Texture2D>>& textures() const { return textures_; }
    // Bumped on every change, so the renderer re-sends properties only when they changed.
    unsigned version() const { return version_; }

    void Serialize(Archive& a) override;

    // Engine internals: an instance belongs to one renderer, which frees it.
    void SetInstanceOwner(std::function<void()> release) { release_ = std::move(release); }

  protected:
    void DestroyNow() override;

  private:
    std::string shader_ = "Standard";
    int renderQueue_ = 2000;
    CullMode cullMode_ = CullMode::Back;
    MaterialGlobalIlluminationFlags giFlags_ = MaterialGlobalIlluminationFlags::None;
    std::map<std::string, glm::vec4> vectors_;
    std::map<std::string, float> floats_;
    std::map<std::string, Ref<Texture2D>> textures_;
    std::map<std::string, std::string> texturePaths_;
    unsigned version_ = 1;
    std::function<void()> release_;
};

// How data files name a material: a path ("materials/Box.json" or a data asset's path), or an
// inline material object.
struct MaterialSlot {
    Ref<Material> material;
    static Result<MaterialSlot> FromJson(const Json& j);
    Json ToJson() const;
};

}  // namespace engine
