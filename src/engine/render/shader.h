#pragma once
// Shaders by name (GLSL in data/shaders/<name>.vert and .frag) and the global shader parameters
// every shader can read as a uniform of the same name.
#include <map>
#include <string>

#include <glm/vec4.hpp>

namespace engine {

class Shader {
  public:
    enum class Kind { Float, Vector };
    struct Global {
        Kind kind = Kind::Float;
        glm::vec4 value{0.0f};
    };

    static void SetGlobalFloat(const std::string& name, float value);
    static void SetGlobalVector(const std::string& name, const glm::vec4& value);
    static void SetGlobalColor(const std::string& name, const glm::vec4& value);
    static float GetGlobalFloat(const std::string& name);
    static glm::vec4 GetGlobalVector(const std::string& name);
    static glm::vec4 GetGlobalColor(const std::string& name) { return GetGlobalVector(name); }
    static const std::map<std::string, Global>& globals();
    // Bumped on every write, so the renderer re-sends globals only when they changed.
    static unsigned globalsVersion();
    // Back to the defaults ("_EmissionValue" 1, everything else unset).
    static void ResetGlobals();
};

}  // namespace engine
