/*
 * Stores global shader parameters by name in one static map, with a version number that tells
 * readers when to fetch them again. Floats are kept in the x component of a vector, so both kinds
 * share one storage type. The map starts from Defaults() and returns to it through a registered
 * reset hook.
 */
#include "engine/render/shader.h"

#include "engine/core/startup_hooks.h"

namespace engine {
namespace {
struct Globals {
    std::map<std::string, Shader::Global> values;
    unsigned version = 1;
};
Globals Defaults() {
    Globals g;
    // Emission is on unless a chapter darkens it.
    g.values["_EmissionValue"] = {Shader::Kind::Float, glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)};
    return g;
}
Globals& G() {
    static Globals g = Defaults();
    return g;
}
const StaticResetRegistrar g_reset("Shader", &Shader::ResetGlobals);
}  // namespace

void Shader::SetGlobalFloat(const std::string& name, float value) {
    G().values[name] = {Kind::Float, glm::vec4(value, 0.0f, 0.0f, 0.0f)};
    ++G().version;
}
void Shader::SetGlobalVector(const std::string& name, const glm::vec4& value) {
    G().values[name] = {Kind::Vector, value};
    ++G().version;
}
void Shader::SetGlobalColor(const std::string& name, const glm::vec4& value) {
    SetGlobalVector(name, value);
}
float Shader::GetGlobalFloat(const std::string& name) {
    auto it = G().values.find(name);
    // An unset name reads as 0, and a name set as a vector gives its x component.
    return it == G().values.end() ? 0.0f : it->second.value.x;
}
glm::vec4 Shader::GetGlobalVector(const std::string& name) {
    auto it = G().values.find(name);
    return it == G().values.end() ? glm::vec4(0.0f) : it->second.value;
}
const std::map<std::string, Shader::Global>& Shader::globals() {
    return G().values;
}
unsigned Shader::globalsVersion() {
    return G().version;
}
void Shader::ResetGlobals() {
    // The version carries on across the reset: from 7 it goes to 8, not back to 1, so a reader
    // that remembers an older number still notices the change.
    unsigned v = G().version;
    G() = Defaults();
    G().version = v + 1;
}

}  // namespace engine
