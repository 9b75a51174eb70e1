/*
 * Builds a linked GL program from a vertex and a fragment file and records which uniforms it has.
 * Load expands the includes, finds which switches the text mentions, puts the matching defines in
 * front, then compiles, links and lists the active uniforms. Those lists separate values the
 * renderer sets from samplers and properties left to materials. The resulting object owns the GL
 * program and passes it on by move. Load and the destructor call GL, so a current context is
 * needed.
 */
#include "engine/render/gl_program.h"

#include <array>
#include <set>
#include <sstream>

#include "engine/core/json.h"

namespace engine {
namespace {

// Pastes included files in place, recursively, with paths taken relative to the including file.
// The depth limit also turns a file that includes itself into an error instead of endless
// recursion.
Result<std::string> ReadWithIncludes(const std::filesystem::path& file, int depth = 0) {
    if (depth > 4) return Error{"includes nested too deeply in " + file.string()};
    auto text = ReadTextFile(file);
    if (!text) return Error{text.error()};
    std::istringstream in(*text);
    std::string out, line;
    while (std::getline(in, line)) {
        // Only a line starting with exactly these 10 characters counts; an indented or differently
        // spaced include goes through to the GLSL compiler. For #include "fog.glsl" the closing
        // quote is at 18, so the name is the 8 characters from 10.
        if (line.rfind("#include \"", 0) == 0) {
            auto end = line.find('"', 10);
            if (end == std::string::npos) return Error{file.string() + ": bad #include line"};
            auto inc = ReadWithIncludes(file.parent_path() / line.substr(10, end - 10), depth + 1);
            if (!inc) return Error{inc.error()};
            out += *inc + "\n";
        } else {
            out += line + "\n";
        }
    }
    return out;
}

// On success the caller owns the shader and must delete it; on failure it is deleted here and the
// compiler's log becomes the error, prefixed with the file name.
Result<GLuint> Compile(GLenum type, const std::string& source, const std::string& origin) {
    GLuint s = glCreateShader(type);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[4096];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof log, &n, log);
        glDeleteShader(s);
        return Error{origin + ": " + std::string(log, static_cast<size_t>(n))};
    }
    return s;
}

// Set by the renderer for every draw, never by materials.
const std::set<std::string>& EngineUniforms() {
    static const std::set<std::string> names = {
        "_Model",       "_ViewProj",   "_NormalMatrix",   "_CameraPos",  "_Ambient",    "_FogColor",
        "_FogParams",   "_LightCount", "_LightPos",       "_LightDir",   "_LightColor", "_LightParams",
        "_UseLightmap", "_Lightmap",   "_LightmapST",     "_UseProbes",  "_SH",         "_Time",
        "_Source",      "_Bloom",      "_BloomIntensity", "_Brightness", "_Threshold",  "_Direction",
    };
    return names;
}

bool IsSampler(GLenum type) {
    return type == GL_SAMPLER_2D;
}

struct SwitchName {
    unsigned bit;
    const char* name;
};
constexpr std::array<SwitchName, GlProgram::kSwitchCount> kSwitches = {{
    {GlProgram::kLightmap, "SWITCH_LIGHTMAP"},
    {GlProgram::kProbes, "SWITCH_PROBES"},
    {GlProgram::kEmission, "SWITCH_EMISSION"},
    {GlProgram::kOutline, "SWITCH_OUTLINE"},
    {GlProgram::kFogLinear, "SWITCH_FOG_LINEAR"},
    {GlProgram::kFogExp, "SWITCH_FOG_EXP"},
    {GlProgram::kFogExp2, "SWITCH_FOG_EXP2"},
    {GlProgram::kSuction, "SWITCH_SUCTION"},
    {GlProgram::kHallucination, "SWITCH_HALLUCINATION"},
    {GlProgram::kBloom, "SWITCH_BLOOM"},
    {GlProgram::kSpot, "SWITCH_SPOT"},
    {GlProgram::kMainTex, "SWITCH_MAIN_TEX"},
}};

// Every switch and the light mix defined right after the #version line (which must stay first).
std::string WithSwitches(const std::string& source, unsigned off, const GlProgram::LightMix* lights) {
    std::string defines;
    for (const auto& sw : kSwitches)
        defines += std::string("#define ") + sw.name + ((off & sw.bit) ? " 0\n" : " 1\n");
    defines += lights ? "#define LIGHTS_FIXED 1\n" : "#define LIGHTS_FIXED 0\n";
    if (lights)
        defines += "#define LIGHTS_DIRECTIONAL " + std::to_string(lights->directional) +
                   "\n#define LIGHTS_POINT " + std::to_string(lights->point) + "\n#define LIGHTS_SPOT " +
                   std::to_string(lights->spot) + "\n";
    const size_t eol = source.find('\n');
    if (source.rfind("#version", 0) != 0 || eol == std::string::npos) return defines + source;
    return source.substr(0, eol + 1) + defines + source.substr(eol + 1);
}

// A plain text search, so a name inside a comment counts too. It must see the source before
// WithSwitches, which adds all the names.
unsigned SwitchesUsed(const std::string& source) {
    unsigned used = 0;
    for (const auto& sw : kSwitches)
        if (source.find(sw.name) != std::string::npos) used |= sw.bit;
    return used;
}

}  // namespace

Result<GlProgram> GlProgram::Load(const std::filesystem::path& dir, const std::string& vertName,
                                  const std::string& fragName, unsigned off, const LightMix* lights) {
    auto vs = ReadWithIncludes(dir / (vertName + ".vert"));
    if (!vs) return Error{vs.error()};
    auto fs = ReadWithIncludes(dir / (fragName + ".frag"));
    if (!fs) return Error{fs.error()};
    const unsigned used = SwitchesUsed(*vs) | SwitchesUsed(*fs);
    // Bits the shaders do not mention are dropped, so requests that differ only in those end with
    // the same off_. With used 0101 and off 0110, 0100 remains.
    off &= used;
    // Only the fragment source decides whether the program depends on the light mix. For an unlit
    // one the mix is discarded before the range check, so it cannot fail there.
    const bool lit = fs->find("LIGHTS_FIXED") != std::string::npos;
    if (!lit) lights = nullptr;
    if (lights &&
        (lights->directional < 0 || lights->point < 0 || lights->spot < 0 || lights->count() > kMaxLights))
        return Error{vertName + "/" + fragName + ": no program for " + std::to_string(lights->count()) +
                     " lights"};
    auto v = Compile(GL_VERTEX_SHADER, WithSwitches(*vs, off, lights), vertName + ".vert");
    if (!v) return Error{v.error()};
    auto f = Compile(GL_FRAGMENT_SHADER, WithSwitches(*fs, off, lights), fragName + ".frag");
    if (!f) {
        glDeleteShader(*v);
        return Error{f.error()};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, *v);
    glAttachShader(p, *f);
    glLinkProgram(p);
    // The linked program no longer needs the shader objects; GL frees them once the program they
    // are attached to is gone. Deleting them before the link check covers the failure path as
    // well.
    glDeleteShader(*v);
    glDeleteShader(*f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[4096];
        GLsizei n = 0;
        glGetProgramInfoLog(p, sizeof log, &n, log);
        glDeleteProgram(p);
        return Error{vertName + "/" + fragName + ": " + std::string(log, static_cast<size_t>(n))};
    }
    GlProgram prog;
    prog.id_ = p;
    prog.vertName_ = vertName;
    prog.fragName_ = fragName;
    prog.switches_ = used;
    prog.off_ = off;
    prog.lit_ = lit;
    // glUniform1i writes to the program in use, so it must be bound before the loop assigns
    // sampler units.
    glUseProgram(p);
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    for (GLint i = 0; i < count; ++i) {
        char name[256];
        GLsizei len = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, &len, &size, &type, name);
        std::string n(name, static_cast<size_t>(len));
        // GL reports an array by its first element, such as _LightPos[0]; it is stored as
        // _LightPos, while the location is asked for with the full reported name.
        if (auto b = n.find('['); b != std::string::npos) n = n.substr(0, b);
        Uniform u;
        u.location = glGetUniformLocation(p, name);
        u.type = type;
        u.size = size;
        if (IsSampler(type)) {
            // Each sampler gets its own texture unit, counted from 0, engine samplers included.
            // The unit is set once here, so drawing only has to bind textures to it.
            u.unit = unit++;
            glUniform1i(u.location, u.unit);
        }
        prog.uniforms_[n] = u;
        if (EngineUniforms().count(n)) continue;
        if (IsSampler(type))
            prog.samplers_.emplace_back(n, u);
        else
            prog.properties_.emplace_back(n, u);
    }
    // Leaves no program bound, whatever was in use before Load.
    glUseProgram(0);
    return prog;
}

GlProgram::GlProgram(GlProgram&& o) noexcept {
    *this = std::move(o);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    // Without this check, assigning an object to itself would delete its own program.
    if (this == &o) return *this;
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    // Ownership moves with the id: zeroing it keeps the source's destructor from deleting the
    // program now held here.
    o.id_ = 0;
    vertName_ = std::move(o.vertName_);
    fragName_ = std::move(o.fragName_);
    switches_ = o.switches_;
    off_ = o.off_;
    lit_ = o.lit_;
    uniforms_ = std::move(o.uniforms_);
    properties_ = std::move(o.properties_);
    samplers_ = std::move(o.samplers_);
    lastMaterial = o.lastMaterial;
    lastMaterialVersion = o.lastMaterialVersion;
    lastGlobalsVersion = o.lastGlobalsVersion;
    lastFrameStamp = o.lastFrameStamp;
    order = o.order;
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

// Null for a name the shaders lack, and also for one they declare but do not use, since only
// active uniforms were recorded. Array names are given without brackets.
const GlProgram::Uniform* GlProgram::Find(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace engine
