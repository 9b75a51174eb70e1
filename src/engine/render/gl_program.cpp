#include "engine/render/gl_program.h"

#include <set>
#include <sstream>

#include "engine/core/json.h"

namespace engine {
namespace {

Result<std::string> ReadWithIncludes(const std::filesystem::path& file, int depth = 0) {
    if (depth > 4) return Error{"includes nested too deeply in " + file.string()};
    auto text = ReadTextFile(file);
    if (!text) return Error{text.error()};
    std::istringstream in(*text);
    std::string out, line;
    while (std::getline(in, line)) {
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

}  // namespace

Result<GlProgram> GlProgram::Load(const std::filesystem::path& dir, const std::string& vertName,
                                  const std::string& fragName) {
    auto vs = ReadWithIncludes(dir / (vertName + ".vert"));
    if (!vs) return Error{vs.error()};
    auto fs = ReadWithIncludes(dir / (fragName + ".frag"));
    if (!fs) return Error{fs.error()};
    auto v = Compile(GL_VERTEX_SHADER, *vs, vertName + ".vert");
    if (!v) return Error{v.error()};
    auto f = Compile(GL_FRAGMENT_SHADER, *fs, fragName + ".frag");
    if (!f) {
        glDeleteShader(*v);
        return Error{f.error()};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, *v);
    glAttachShader(p, *f);
    glLinkProgram(p);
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
        if (auto b = n.find('['); b != std::string::npos) n = n.substr(0, b);
        Uniform u;
        u.location = glGetUniformLocation(p, name);
        u.type = type;
        u.size = size;
        if (IsSampler(type)) {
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
    glUseProgram(0);
    return prog;
}

GlProgram::GlProgram(GlProgram&& o) noexcept {
    *this = std::move(o);
}

GlProgram& GlProgram::operator=(GlProgram&& o) noexcept {
    if (this == &o) return *this;
    if (id_) glDeleteProgram(id_);
    id_ = o.id_;
    o.id_ = 0;
    uniforms_ = std::move(o.uniforms_);
    properties_ = std::move(o.properties_);
    samplers_ = std::move(o.samplers_);
    lastMaterial = o.lastMaterial;
    lastMaterialVersion = o.lastMaterialVersion;
    lastGlobalsVersion = o.lastGlobalsVersion;
    lastFrameStamp = o.lastFrameStamp;
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

const GlProgram::Uniform* GlProgram::Find(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace engine
