#pragma once
// One linked GLSL program and what the renderer needs to feed it: uniform locations by name,
// texture units of its samplers, and which uniforms are material properties.
#include <epoxy/gl.h>

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/result.h"

namespace engine {

class GlProgram {
  public:
    struct Uniform {
        GLint location = -1;
        GLenum type = 0;
        int size = 1;
        int unit = -1;  // samplers
    };

    // Optional parts of the shaders, each between `#if SWITCH_<NAME>` and `#endif`. Every switch
    // is defined, to 1 unless it is in the set turned off, so a program built with none off is the
    // shaders as written. The software rasteriser runs both sides of every branch, even one that
    // is the same for every pixel: a switch turns off what a draw is known not to use.
    enum Switch : unsigned {
        kLightmap = 1u << 0,       // SWITCH_LIGHTMAP: indirect light from a lightmap
        kProbes = 1u << 1,         // SWITCH_PROBES: indirect light from the light probes
        kEmission = 1u << 2,       // SWITCH_EMISSION
        kOutline = 1u << 3,        // SWITCH_OUTLINE: the rim colour
        kFogLinear = 1u << 4,      // SWITCH_FOG_LINEAR
        kFogExp = 1u << 5,         // SWITCH_FOG_EXP
        kFogExp2 = 1u << 6,        // SWITCH_FOG_EXP2
        kSuction = 1u << 7,        // SWITCH_SUCTION: vertices pulled towards the vacuum's nozzle
        kHallucination = 1u << 8,  // SWITCH_HALLUCINATION: the final pass's wobble and colour split
        kBloom = 1u << 9,          // SWITCH_BLOOM: the final pass adds the bloom
        kSpot = 1u << 10,          // SWITCH_SPOT: the cone of spot lights
        kMainTex = 1u << 11,       // SWITCH_MAIN_TEX: the albedo texture (off: white)
    };
    static constexpr int kSwitchCount = 12;

    // The lights a program may be made for: so many directional lights, then point lights, then
    // spot lights, in that order in the light uniforms. The light loop of such a program is
    // unrolled for exactly these, with no test of a light's type (LIGHTS_FIXED in the shaders).
    struct LightMix {
        int directional = 0, point = 0, spot = 0;
        int count() const { return directional + point + spot; }
        bool operator==(const LightMix&) const = default;
    };
    static constexpr int kMaxLights = 4;  // the length of the shaders' light arrays

    // Reads <name>.vert and <name>.frag from `dir`; `#include "file"` lines are expanded. The
    // switches in `off` are compiled out; with `lights`, the program is made for that mix.
    static Result<GlProgram> Load(const std::filesystem::path& dir, const std::string& vertName,
                                  const std::string& fragName, unsigned off = 0,
                                  const LightMix* lights = nullptr);
    GlProgram() = default;
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    ~GlProgram();

    GLuint id() const { return id_; }
    const std::string& vertName() const { return vertName_; }
    const std::string& fragName() const { return fragName_; }
    // The switches its sources use; turning off any other changes nothing.
    unsigned switches() const { return switches_; }
    unsigned switchesOff() const { return off_; }
    // Its shaders take lights (and can be made for a mix of them).
    bool lit() const { return lit_; }
    const Uniform* Find(const std::string& name) const;
    GLint Location(const std::string& name) const {
        const Uniform* u = Find(name);
        return u ? u->location : -1;
    }
    // Uniforms a material or a global parameter may set (not the renderer's own).
    const std::vector<std::pair<std::string, Uniform>>& properties() const { return properties_; }
    const std::vector<std::pair<std::string, Uniform>>& samplers() const { return samplers_; }

    // Bookkeeping of what was last sent, so unchanged values are not sent again.
    const void* lastMaterial = nullptr;
    unsigned lastMaterialVersion = 0;
    unsigned lastGlobalsVersion = 0;
    unsigned lastFrameStamp = 0;
    // Opaque draws at the same distance go by program in this order (the order programs were
    // first needed).
    size_t order = 0;

  private:
    GLuint id_ = 0;
    std::string vertName_, fragName_;
    unsigned switches_ = 0, off_ = 0;
    bool lit_ = false;
    std::unordered_map<std::string, Uniform> uniforms_;
    std::vector<std::pair<std::string, Uniform>> properties_;
    std::vector<std::pair<std::string, Uniform>> samplers_;
};

}  // namespace engine
