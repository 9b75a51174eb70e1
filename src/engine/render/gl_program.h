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

    // Reads <name>.vert and <name>.frag from `dir`; `#include "file"` lines are expanded.
    static Result<GlProgram> Load(const std::filesystem::path& dir, const std::string& vertName,
                                  const std::string& fragName);
    GlProgram() = default;
    GlProgram(GlProgram&& o) noexcept;
    GlProgram& operator=(GlProgram&& o) noexcept;
    GlProgram(const GlProgram&) = delete;
    ~GlProgram();

    GLuint id() const { return id_; }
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
    // Draws are grouped by program in this order (the order programs were first needed).
    size_t order = 0;

  private:
    GLuint id_ = 0;
    std::unordered_map<std::string, Uniform> uniforms_;
    std::vector<std::pair<std::string, Uniform>> properties_;
    std::vector<std::pair<std::string, Uniform>> samplers_;
};

}  // namespace engine
