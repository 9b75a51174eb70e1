/*
 * Draws the scene of a set of cameras into a half-float target and turns that into the output
 * picture with bloom and a final pass. RenderFrame and RenderToImage both run PrepareFrame first,
 * which fills the light list, the fog switches and the static batches; RenderCamera then has
 * CollectDraws choose the visible items and their programs, sorts them and hands them to Draw, and
 * PostProcess comes last. Programs, meshes and textures are made on first need and kept in caches,
 * the latter two renewed when their version changes. frameStamp_ goes up once per camera and tells
 * each program when its camera uniforms are stale. Everything here needs the GL context current.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <set>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/frame_timings.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/debug_lines.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_settings.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/post_process_profile.h"
#include "engine/render/quality_settings.h"
#include "engine/render/render_registry.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "engine/render/texture_2d.h"

namespace engine {
namespace {

// Shared by the mesh renderers that have no material, so a change to it would show on all of them.
// Being a function-local static, it is built at the first call.
Material& DefaultMaterial() {
    static Material m("Standard");
    return m;
}
// The counterpart for renderers that build their own geometry. CollectDraws puts it in place of a
// null material, which lets the blending loop in RenderCamera read the material without a test.
Material& DefaultDynamicMaterial() {
    static Material m("Particle");
    m.setRenderQueue(3000);
    return m;
}

// One texel, filtered with GL_NEAREST: GL's default minifying filter wants mipmaps, and without
// them the texture would be incomplete. The caller owns the returned name.
GLuint MakeSolidTexture(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    GLuint t = 0;
    uint8_t px[4] = {r, g, b, a};
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return t;
}

// Planes of the view frustum from a view-projection matrix (inward normals).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // GLM matrices are indexed by column, so after the transpose t[i] is row i of the matrix. A
    // point is inside when -w <= x <= w in clip space, which gives the left plane as row 3 plus
    // row 0 and the right one as row 3 minus row 0; y and z go the same way.
    glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> p = {t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the length of the normal makes the plane equation give a distance in world
    // units, which SphereVisible compares with a radius.
    for (auto& pl : p)
        pl /= glm::length(glm::vec3(pl));
    return p;
}

// Rejects a sphere only when it lies wholly behind one plane. A sphere beyond a corner of the
// frustum can still pass, which costs a draw but never drops a visible object. A sphere of radius
// 2 is kept at 1.5 behind a plane and dropped at 2.5.
bool SphereVisible(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (auto& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Sets the cull state outright in every case, so the result does not depend on the draw before. A
// null material means back faces are culled, which RenderCamera uses to restore the usual state.
void ApplyCull(const Material* m) {
    CullMode mode = m ? m->cullMode() : CullMode::Back;
    if (mode == CullMode::Off) {
        glDisable(GL_CULL_FACE);
        return;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(mode == CullMode::Front ? GL_FRONT : GL_BACK);
}

// The values used when neither the material nor the globals set a property. A name not listed
// gives zero, so a new property that must not start at zero needs a line here.
glm::vec4 DefaultProperty(const std::string& name) {
    if (name == "_Color") return glm::vec4(1.0f);
    if (name == "_MainTex_ST") return glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    if (name == "_Glossiness") return glm::vec4(0.2f);
    if (name == "_OutlineColor") return glm::vec4(1.0f, 1.0f, 1.0f, 1.0f);
    return glm::vec4(0.0f);
}

// A material property as the programs receive it: the material's own, else the global shader
// parameter, else the default.
glm::vec4 PropertyValue(const Material* m, const std::string& name) {
    // Vectors are searched before floats, so a name present in both takes the vector. A float
    // fills all four components, so callers may read .x whichever kind it was. SwitchesOff decides
    // with this same lookup that ApplyMaterial sends, which keeps a compiled-out part in agreement
    // with the uniform values.
    if (m) {
        if (auto it = m->vectors().find(name); it != m->vectors().end()) return it->second;
        if (auto it = m->floats().find(name); it != m->floats().end()) return glm::vec4(it->second);
    }
    const auto& globals = Shader::globals();
    if (auto g = globals.find(name); g != globals.end()) return g->second.value;
    return DefaultProperty(name);
}

// Writes to the program in use, so glUseProgram must come first. Values come as vec4 and are cut
// to the uniform's type; integers and booleans drop the fraction, so 1.9 is sent as 1. Types not
// listed, such as matrices, are left untouched.
void SetUniform(const GlProgram::Uniform& u, const glm::vec4& v) {
    switch (u.type) {
        case GL_FLOAT:
            glUniform1f(u.location, v.x);
            break;
        case GL_FLOAT_VEC2:
            glUniform2f(u.location, v.x, v.y);
            break;
        case GL_FLOAT_VEC3:
            glUniform3f(u.location, v.x, v.y, v.z);
            break;
        case GL_FLOAT_VEC4:
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
            break;
        case GL_INT:
        case GL_BOOL:
            glUniform1i(u.location, static_cast<GLint>(v.x));
            break;
        default:
            break;
    }
}

}  // namespace

// Keeps the target when size and format are unchanged, otherwise makes it anew. withDepth is not
// part of the comparison, so a given target has to be asked for with the same value each time. The
// framebuffer is bound only when it is rebuilt, so callers bind it themselves afterwards.
void GlRenderer::Target::Ensure(int w, int h, GLenum fmt, bool withDepth) {
    if (fbo && width == w && height == h && format == fmt) return;
    Release();
    width = w;
    height = h;
    format = fmt;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    // No pixels are passed, but the format and type still have to suit the internal format: bytes
    // for GL_RGBA8, half floats for the others.
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(fmt), w, h, 0, GL_RGBA,
                 fmt == GL_RGBA8 ? GL_UNSIGNED_BYTE : GL_HALF_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the filter passes from picking up colour from the opposite edge when they
    // sample past the border.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (withDepth) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    // An incomplete target is logged and kept, so the frame goes on without a result from it.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("render target {}x{} is incomplete", w, h);
}

// Zeroing the names makes a second call harmless and makes the next Ensure build everything again,
// since it tests fbo first.
void GlRenderer::Target::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
    fbo = color = depth = 0;
    width = height = 0;
}

Result<std::unique_ptr<GlRenderer>> GlRenderer::Create(const std::filesystem::path& shaderDir) {
#if defined(__GLIBC__)
    // The software rasteriser bins each frame's triangles into megabytes of small blocks and
    // frees them when the frame is drawn. By default glibc gives the freed top of the heap back
    // to the kernel, so every frame faults all those pages in again, zeroed, on the thread that
    // issues the draws (a few milliseconds a frame). Keep them, and keep the large per-frame
    // buffers (vertex streams, textures being replaced) on the heap rather than in fresh maps.
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    // Both limits hold for the whole process: 256 << 20 is 256 MiB of free heap top kept before
    // trimming, and 32 << 20 sends only blocks of 32 MiB and more to their own maps. Setting
    // either also stops glibc from adjusting the map threshold by itself.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    // Must be set before the first call of Program, which looks for the sources there.
    r->shaderDir_ = shaderDir;
    // These have no fallback: a missing or broken one stops the renderer, naming its file.
    for (const char* required : {"Standard", "Particle", "Final", "BloomPrefilter", "Blur"}) {
        // Tested before Program is called, because Program would answer a missing file with
        // "Standard" and the absence would go unnoticed here.
        auto frag = shaderDir / (FileStem(required) + ".frag");
        if (!std::filesystem::exists(frag))
            return Error{std::string("cannot build the shader \"") + required + "\": " + frag.string() +
                         " is missing"};
        // A program that failed to build also comes back as the "Standard" fallback, so a non-null
        // pointer alone proves nothing; the failure list has to be asked as well. "Standard" is
        // first in the list, so the fallback exists when the others are tried.
        if (!r->Program(required) || r->failedPrograms_.count(required))
            return Error{std::string("cannot build the shader \"") + required + "\" from " + frag.string() +
                         " (the log says why)"};
    }
    r->white_ = MakeSolidTexture(255, 255, 255, 255);
    r->black_ = MakeSolidTexture(0, 0, 0, 255);
    // A core profile context refuses to draw with no vertex array bound, even when no attribute is
    // read. Blit uses this one.
    glGenVertexArrays(1, &r->emptyVao_);
    glGenVertexArrays(1, &r->dynVao_);
    glGenBuffers(1, &r->dynVbo_);
    // glVertexAttribPointer stores the buffer bound at that moment in the vertex array, so both
    // must be bound first. Later uploads refill the same buffer name, so the layout is set only
    // here.
    glBindVertexArray(r->dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, r->dynVbo_);
    auto stride = static_cast<GLsizei>(sizeof(ColoredVertex));
    // Locations 0 and 2 carry position and uv as they do for meshes in Upload. Location 4 is the
    // colour, which meshes do not supply, and 1 and 3 stay off because these vertices have no
    // normal or second uv.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColoredVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColoredVertex, uv)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(ColoredVertex, color)));
    glBindVertexArray(0);
    return r;
}

// The context must still be current here, as every name is deleted through GL.
GlRenderer::~GlRenderer() {
    for (auto& [id, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [t, g] : textures_)
        glDeleteTextures(1, &g.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &black_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &dynVao_);
    glDeleteBuffers(1, &dynVbo_);
    scene_.Release();
    bloomA_.Release();
    bloomB_.Release();
}

// Turns a shader name into its file name: "BloomPrefilter" gives "bloom_prefilter". Each capital
// after the first character starts a new word, so two capitals in a row give "a_b" from "AB". The
// casts to unsigned char are needed because a negative char is undefined for isupper and tolower.
std::string GlRenderer::FileStem(const std::string& shaderName) {
    std::string file;
    for (char c : shaderName) {
        if (std::isupper(static_cast<unsigned char>(c)) && !file.empty()) file += '_';
        file += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return file;
}

// Returns the program as written, built on the first request, or "Standard" when it cannot be had.
// The result is null only if "Standard" itself fails. Programs are held by unique_ptr, so a
// returned pointer stays good while the map grows.
GlProgram* GlRenderer::Program(const std::string& shaderName) {
    if (auto it = programs_.find(shaderName); it != programs_.end()) return it->second.get();
    const std::string file = FileStem(shaderName);
    bool exists = std::filesystem::exists(shaderDir_ / (file + ".frag"));
    if (!exists || failedPrograms_.count(shaderName)) {
        // Stops the recursion below: "Standard" has nothing to fall back on.
        if (shaderName == "Standard") return nullptr;
        // emplace reports true only for a new entry, so the warning appears once per name. A
        // shader that failed to build is already in the list and comes through here without a
        // second message.
        if (failedPrograms_.emplace(shaderName, true).second)
            Log::Warning("no shader \"{}\" ({} is missing); drawing with \"Standard\"", shaderName,
                         (shaderDir_ / (file + ".frag")).string());
        GlProgram* fallback = Program("Standard");
        return fallback;
    }
    // Screen passes share the full-screen triangle; surface shaders without their own vertex
    // stage share the standard one.
    static const std::set<std::string> kScreenPasses = {"Final", "BloomPrefilter", "Blur"};
    std::string vert = std::filesystem::exists(shaderDir_ / (file + ".vert")) ? file
                       : kScreenPasses.count(shaderName)                      ? "fullscreen"
                                                                              : "standard";
    auto p = GlProgram::Load(shaderDir_, vert, file);
    if (!p) {
        Log::Error("shader \"{}\": {}", shaderName, p.error());
        failedPrograms_[shaderName] = true;
        return shaderName == "Standard" ? nullptr : Program("Standard");
    }
    // Only a successful build is stored under the name. Fallbacks are not, so programs_ holds no
    // alias of "Standard".
    auto& slot = programs_[shaderName];
    slot = std::make_unique<GlProgram>(std::move(*p));
    // Numbers start at 1 and are shared with the variants, so each program has a different one and
    // the sort in RenderCamera has a definite last tie-break.
    slot->order = ++programsMade_;
    return slot.get();
}

// Gives the program made from the same sources as base, with the switches in `off` compiled out
// and, for a lit one, its light loop fixed to this mix. Variants are cached, so asking again for
// every draw is cheap. Whenever no variant can be had the answer is base, which copes with every
// case.
GlProgram* GlRenderer::Variant(GlProgram* base, unsigned off, const LightSet& lights) {
    if (!base || !shaderSwitches_) return base;
    // Drops the switches these shaders do not use. Without this, draws differing only in an
    // irrelevant switch would get separate but identical programs.
    off &= base->switches();
    const GlProgram::LightMix* mix = base->lit() ? &lights.mix : nullptr;
    // The mix outranks the switch: with a spot light in the unrolled loop the cone code has to be
    // there.
    if (mix && mix->spot > 0) off &= ~static_cast<unsigned>(GlProgram::kSpot);
    if (!off && !mix) return base;
    // Packs the three counts as base-5 digits, which works because none exceeds 4. One
    // directional, two point and one spot light give 1 + 1 + 10 + 25 = 37. The leading 1 keeps a
    // lit program with no lights (key 1) apart from an unlit one (key 0).
    const unsigned mixKey =
        mix ? 1u + static_cast<unsigned>(mix->directional + 5 * mix->point + 25 * mix->spot) : 0u;
    // The entry is made before the build and stays null if the build fails. Later requests find
    // the null and return base, so a broken variant is compiled and logged once rather than on
    // every draw.
    auto [it, made] = variants_.try_emplace({base, off, mixKey});
    if (!made) return it->second ? it->second.get() : base;
    auto p = GlProgram::Load(shaderDir_, base->vertName(), base->fragName(), off, mix);
    if (!p) {
        Log::Error(
            "shader {}/{} with switches {:#x} off, for {} lights: {}; drawing with the shaders as written",
            base->vertName(), base->fragName(), off, lights.count, p.error());
        return base;
    }
    it->second = std::make_unique<GlProgram>(std::move(*p));
    it->second->order = ++programsMade_;
    return it->second.get();
}

// Works out which shader parts this draw cannot need. The item's material, bounds, lightmap index
// and probe flag must be filled in already, and PrepareFrame must have set the fog switches and
// the light list. A wrong bit here removes something visible, so in doubt a part stays on.
unsigned GlRenderer::SwitchesOff(const DrawItem& d) const {
    unsigned off = fogSwitchesOff_;
    const Material* m = d.material;
    // Each test is the negation of the shader's own condition, so NaNs keep a part on.
    const glm::vec4 emission = PropertyValue(m, Material::kEmissionColor);
    if (!(PropertyValue(m, "_EmissionValue").x != 0.0f && glm::vec3(emission) != glm::vec3(0.0f)))
        off |= GlProgram::kEmission;
    if (!(PropertyValue(m, "_Outline").x * PropertyValue(m, "_OutlineColor").w > 0.0f))
        off |= GlProgram::kOutline;
    if (!(PropertyValue(m, "_Suckable").x > 0.0f && PropertyValue(m, "_Radius").x > 0.0f))
        off |= GlProgram::kSuction;
    // As TextureOf binds white for these.
    if (const Texture2D* t = m ? m->GetTexture("_MainTex") : nullptr; !t || t->image().empty())
        off |= GlProgram::kMainTex;
    const auto& maps = LightmapSettings::lightmaps();
    // The same test as in ApplyObject; the two must change together, or a program without the
    // lightmap code would be told to use a lightmap.
    const bool lightmapped = d.lightmapIndex >= 0 && d.lightmapIndex < static_cast<int>(maps.size()) &&
                             maps[static_cast<size_t>(d.lightmapIndex)].lightmapColor;
    if (!lightmapped) off |= GlProgram::kLightmap;
    // A lightmap takes precedence over probes, as in ApplyObject's return value.
    if (lightmapped || !d.useLightProbes || LightProbes::Get().bakedProbes().empty())
        off |= GlProgram::kProbes;
    // A spot light may be chosen only when its reach (as ChooseLights measures it) meets the bounds.
    bool spot = false;
    // Measured to the nearest point of the bounds, which is never farther than any centre inside
    // them. So if no spot light passes here, ChooseLights cannot pick one for the object or for a
    // batch member centred in the box. A range of 10 reaches 15.
    for (const FrameLight& l : frameLights_)
        if (l.spot && !(glm::distance(glm::vec3(l.position),
                                      glm::clamp(glm::vec3(l.position), d.min, d.max)) > l.range * 1.5f)) {
            spot = true;
            break;
        }
    if (!spot) off |= GlProgram::kSpot;
    return off;
}

// Returns the GPU copy, filled again when the mesh version has moved on. Draw items keep the
// pointer while later uploads add entries, so meshes_ must be a container that does not move its
// elements.
const GlRenderer::GpuMesh* GlRenderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
    auto& g = meshes_[mesh->id()];
    if (g.vao && g.version == mesh->version()) return &g;
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    // Held weakly: the cache does not keep a mesh alive, and RenderFrame deletes the buffers once
    // the mesh has expired.
    g.mesh = mesh;
    g.version = mesh->version();
    std::vector<float> data;
    // Ten floats a vertex: position 3, normal 3, uv 2, uv2 2.
    data.reserve(mesh->vertices.size() * 10);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        glm::vec3 p = mesh->vertices[i];
        // Streams shorter than the positions are padded, so every vertex is complete: normals
        // point up, uv is zero, and a missing second uv repeats the first.
        glm::vec3 n = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0, 1, 0);
        glm::vec2 uv = i < mesh->uv.size() ? mesh->uv[i] : glm::vec2(0.0f);
        glm::vec2 uv2 = i < mesh->uv2.size() ? mesh->uv2[i] : uv;
        data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, uv2.x, uv2.y});
    }
    // The vertex array remembers the index buffer bound while it is bound itself, so it has to
    // come before the element buffer below.
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    // 40 bytes a vertex, with the attributes at bytes 0, 12, 24 and 32.
    const GLsizei stride = 10 * sizeof(float);
    const int offsets[4] = {0, 3, 6, 8};
    const int sizes[4] = {3, 3, 2, 2};
    for (GLuint a = 0; a < 4; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offsets[a]) * sizeof(float)));
    }
    // Unbound so that a later index buffer binding cannot replace the one stored in this vertex
    // array.
    glBindVertexArray(0);
    g.count = static_cast<GLsizei>(mesh->indices.size());
    return &g;
}

// Returns the GL name for a texture, uploading it when new or changed, and white for a null or
// empty one. An upload binds to whichever unit is active; callers select the unit first and bind
// the result there, so no other unit is disturbed.
GLuint GlRenderer::TextureOf(Texture2D* t) {
    if (!t || t->image().empty()) return white_;
    auto& g = textures_[t->instanceId()];
    if (g.id && g.version == t->version()) return g.id;
    if (!g.id) glGenTextures(1, &g.id);
    g.version = t->version();
    const Image& img = t->image();
    // Images are stored top row first; GL's v = 0 is the bottom row.
    std::vector<uint8_t> flipped(img.pixels.size());
    size_t row = static_cast<size_t>(img.width) * static_cast<size_t>(img.channels);
    // With a height of 4, row 0 goes to row 3 and row 1 to row 2.
    for (int y = 0; y < img.height; ++y)
        std::copy_n(
            img.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row), row,
            flipped.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(img.height - 1 - y) * row));
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are packed with no padding. GL's default alignment of 4 would misread a 3-channel image
    // 5 pixels wide, whose rows are 15 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Any channel count other than 3 is read as four bytes a pixel, so the image must have 3 or 4
    // channels.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, img.channels == 3 ? GL_RGB : GL_RGBA,
                 GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return g.id;
}

// Puts the program in use and sends what is the same for the whole camera. Uniforms belong to the
// program and outlast a switch to another, so once per stamp is enough. Shaders may lack any of
// these names; a location of -1 skips it.
void GlRenderer::BeginProgram(GlProgram& p, const glm::mat4& viewProj, const glm::vec3& camPos) {
    glUseProgram(p.id());
    if (p.lastFrameStamp == frameStamp_) return;
    p.lastFrameStamp = frameStamp_;
    // Forces ApplyMaterial to send the properties again for the first draw of each camera.
    p.lastMaterial = nullptr;
    if (auto l = p.Location("_ViewProj"); l >= 0)
        glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(viewProj));
    if (auto l = p.Location("_CameraPos"); l >= 0) glUniform3f(l, camPos.x, camPos.y, camPos.z);
    if (auto l = p.Location("_Ambient"); l >= 0)
        glUniform4fv(l, 1, glm::value_ptr(RenderSettings::ambientLight()));
    if (auto l = p.Location("_FogColor"); l >= 0)
        glUniform4fv(l, 1, glm::value_ptr(RenderSettings::fogColor()));
    if (auto l = p.Location("_FogParams"); l >= 0) {
        // Zero stands for no fog. PrepareFrame computes the same number to choose the fog
        // switches, and the two have to agree.
        float mode =
            RenderSettings::fog() ? static_cast<float>(static_cast<int>(RenderSettings::fogMode())) : 0.0f;
        glUniform4f(l, RenderSettings::fogDensity(), mode, 0.0f, 300.0f);
    }
    if (auto l = p.Location("_Time"); l >= 0) {
        float t = Time::time();
        glUniform4f(l, t / 20.0f, t, t * 2.0f, t * 3.0f);
    }
}

// Sends the material's properties and binds its textures; the program must be in use. Properties
// are skipped when this program last received the same material with neither it nor the globals
// changed since. A null material is never taken as the same.
void GlRenderer::ApplyMaterial(GlProgram& p, const Material* m) {
    bool same = p.lastMaterial == m && m && p.lastMaterialVersion == m->version() &&
                p.lastGlobalsVersion == Shader::globalsVersion();
    if (!same) {
        for (auto& [name, u] : p.properties())
            SetUniform(u, PropertyValue(m, name));
        p.lastMaterial = m;
        p.lastMaterialVersion = m ? m->version() : 0;
        p.lastGlobalsVersion = Shader::globalsVersion();
    }
    // Texture units are shared by all programs: bind for every draw that may follow another.
    for (auto& [name, u] : p.samplers()) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
        // The unit is selected before TextureOf runs, since TextureOf may bind while uploading. A
        // sampler the material has no texture for gets white.
        glBindTexture(GL_TEXTURE_2D, TextureOf(m ? m->GetTexture(name) : nullptr));
    }
}

// Picks at most kMaxLights lights for a point and lays them out as directional, point, spot, the
// order a fixed-mix program relies on. The results are indices into frameLights_, so they hold
// only until PrepareFrame rebuilds it.
GlRenderer::LightSet GlRenderer::ChooseLights(const glm::vec3& center) const {
    // Directional lights first, then the strongest of the others that reach the object.
    LightSet set;
    std::array<float, kMaxLights> score{};
    int& n = set.count;
    // Directional lights have no distance and take slots unconditionally, in list order. Those
    // beyond the limit are left out.
    for (size_t i = 0; i < frameLights_.size() && n < kMaxLights; ++i)
        if (frameLights_[i].directional) set.lights[static_cast<size_t>(n++)] = static_cast<int>(i);
    // Slots below this belong to directional lights and are never given away.
    int fixed = n;
    for (size_t li = 0; li < frameLights_.size(); ++li) {
        const FrameLight& l = frameLights_[li];
        if (l.directional) continue;
        float d = glm::distance(glm::vec3(l.position), center);
        if (d > l.range * 1.5f) continue;
        // The lower bound avoids 0 / 0 for a light of zero range exactly at the centre.
        float x = d / std::max(l.range, 1e-3f);
        // Strength falls with distance relative to range: intensity 1 and range 10 score 0.5 at
        // distance 5 and 0.1 at 15, the farthest still considered.
        float s = l.intensity / (1.0f + 4.0f * x * x);
        if (n < kMaxLights) {
            set.lights[static_cast<size_t>(n)] = static_cast<int>(li);
            score[static_cast<size_t>(n++)] = s;
            continue;
        }
        // All slots taken: the newcomer replaces the weakest only if it is strictly stronger, so
        // equal lights keep the earlier one. If directional lights fill every slot, weakest equals
        // n and nothing is replaced.
        int weakest = fixed;
        for (int i = fixed; i < n; ++i)
            if (score[static_cast<size_t>(i)] < score[static_cast<size_t>(weakest)]) weakest = i;
        if (weakest < n && s > score[static_cast<size_t>(weakest)]) {
            set.lights[static_cast<size_t>(weakest)] = static_cast<int>(li);
            score[static_cast<size_t>(weakest)] = s;
        }
    }
    const auto first = set.lights.begin(), end = first + n;
    // Moves spot lights behind point lights and keeps the order within each group. The scores are
    // not moved along, so they are of no use after this.
    std::stable_partition(first + fixed, end,
                          [this](int i) { return !frameLights_[static_cast<size_t>(i)].spot; });
    set.mix.directional = fixed;
    set.mix.spot = static_cast<int>(std::count_if(
        first + fixed, end, [this](int i) { return frameLights_[static_cast<size_t>(i)].spot; }));
    set.mix.point = n - fixed - set.mix.spot;
    return set;
}

// Sends the chosen lights to the program in use. The arrays start at zero and go out at full
// length, so slots past the count hold no light of an earlier draw.
void GlRenderer::ApplyLights(GlProgram& p, const LightSet& set) {
    std::array<glm::vec4, kMaxLights> pos{}, dir{}, col{}, par{};
    for (int i = 0; i < set.count; ++i) {
        const FrameLight& l = frameLights_[static_cast<size_t>(set.lights[static_cast<size_t>(i)])];
        pos[static_cast<size_t>(i)] = l.position;
        dir[static_cast<size_t>(i)] = l.direction;
        col[static_cast<size_t>(i)] = l.color;
        par[static_cast<size_t>(i)] = l.params;
    }
    if (auto lc = p.Location("_LightCount"); lc >= 0) glUniform1i(lc, set.count);
    if (auto l = p.Location("_LightPos"); l >= 0) glUniform4fv(l, kMaxLights, glm::value_ptr(pos[0]));
    if (auto l = p.Location("_LightDir"); l >= 0) glUniform4fv(l, kMaxLights, glm::value_ptr(dir[0]));
    if (auto l = p.Location("_LightColor"); l >= 0) glUniform4fv(l, kMaxLights, glm::value_ptr(col[0]));
    if (auto l = p.Location("_LightParams"); l >= 0) glUniform4fv(l, kMaxLights, glm::value_ptr(par[0]));
}

// Sends the transform and lightmap of one item to the program in use. Returns whether light probes
// should be tried: only without a lightmap and when the renderer wants them. Both callers pass
// this on to ApplyProbes.
bool GlRenderer::ApplyObject(GlProgram& p, const DrawItem& d) {
    if (auto l = p.Location("_Model"); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(d.model));
    if (auto l = p.Location("_NormalMatrix"); l >= 0) {
        // The inverse transpose keeps normals perpendicular to the surface under uneven scale:
        // scaling by (2, 1, 1) gives (0.5, 1, 1) for normals.
        glm::mat3 n = glm::inverseTranspose(glm::mat3(d.model));
        glUniformMatrix3fv(l, 1, GL_FALSE, glm::value_ptr(n));
    }
    const auto& maps = LightmapSettings::lightmaps();
    bool lightmapped = d.lightmapIndex >= 0 && d.lightmapIndex < static_cast<int>(maps.size()) &&
                       maps[static_cast<size_t>(d.lightmapIndex)].lightmapColor;
    // Black is bound when there is no lightmap, so the unit does not keep the texture of an
    // earlier draw.
    if (auto* u = p.Find("_Lightmap"); u && u->unit >= 0) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u->unit));
        glBindTexture(
            GL_TEXTURE_2D,
            lightmapped ? TextureOf(maps[static_cast<size_t>(d.lightmapIndex)].lightmapColor.get()) : black_);
    }
    if (auto l = p.Location("_UseLightmap"); l >= 0) glUniform1f(l, lightmapped ? 1.0f : 0.0f);
    if (auto l = p.Location("_LightmapST"); l >= 0) glUniform4fv(l, 1, glm::value_ptr(d.lightmapScaleOffset));
    return !lightmapped && d.useLightProbes;
}

// Interpolates the probes at a point and sends them. When none are wanted or found it clears
// _UseProbes and leaves the old _SH values, which the flag has to keep out of use.
void GlRenderer::ApplyProbes(GlProgram& p, bool wanted, const glm::vec3& center) {
    SphericalHarmonicsL2 sh;
    bool probes = wanted && LightProbes::Get().GetInterpolatedProbe(center, sh);
    if (auto l = p.Location("_UseProbes"); l >= 0) glUniform1f(l, probes ? 1.0f : 0.0f);
    if (!probes) return;
    if (auto l = p.Location("_SH"); l >= 0) {
        // Regroups the coefficients from per channel to nine RGB triples, the layout of a vec3
        // array.
        std::array<glm::vec3, 9> c;
        for (int k = 0; k < 9; ++k)
            c[static_cast<size_t>(k)] = {sh(0, k), sh(1, k), sh(2, k)};
        glUniform3fv(l, 9, glm::value_ptr(c[0]));
    }
}

// Fills items_ with what this camera sees, static batches first and then the remaining renderers.
// Each item gets its material, program, GPU mesh and sort distance here, so Draw makes few
// choices. PrepareFrame must have run, since lights, fog switches and batches come from it.
void GlRenderer::CollectDraws(Camera& cam, const glm::mat4& viewProj) {
    const glm::vec3 camPos = cam.transform()->position();
    const glm::vec3 camFwd = cam.transform()->forward();
    const auto planes = FrustumPlanes(viewProj);
    if (batchingAndCulling_) culling_.SetCamera(camPos, viewProj);
    stats_.areasSeen = batchingAndCulling_ ? culling_.areasSeen() : -1;
    // A negative count means the areas give no answer for this camera, and then the frustum alone
    // decides.
    const bool byAreas = stats_.areasSeen >= 0;
    // The frustum test uses the sphere around the box: a 2 x 2 x 2 box has a radius of about 1.73.
    // The area test comes second, so it runs only for what the frustum keeps.
    auto visible = [&](const OcclusionCulling::AreaList& areas, const glm::vec3& mn, const glm::vec3& mx) {
        return SphereVisible(planes, (mn + mx) * 0.5f, glm::length(mx - mn) * 0.5f) &&
               (!byAreas || culling_.Visible(areas, mn, mx));
    };
    // Copies the item into the list, so its other fields must be final by the time of the call.
    auto place = [&](DrawItem& d) {
        glm::vec3 c = (d.min + d.max) * 0.5f;
        d.centerDistance = glm::distance(c, camPos);
        // Transparent items sort by depth along the view direction. Opaque ones use the nearest
        // point of their box, which is 0 with the camera inside it; centerDistance then settles
        // such ties.
        d.distance = d.transparent ? glm::dot(c - camPos, camFwd)
                                   : glm::distance(camPos, glm::clamp(camPos, d.min, d.max));
        items_.push_back(d);
    };

    items_.clear();
    for (const auto& b : batcher_.batches()) {
        Material* m = b->material.get();
        if (!m || !cam.Sees(b->layer) || !visible(b->areas, b->min, b->max)) continue;
        GlProgram* p = Program(m->shader());
        if (!p) continue;
        DrawItem d;
        d.batch = b.get();
        d.material = m;
        d.base = p;
        d.mesh = Upload(b->mesh);
        d.min = b->min;
        d.max = b->max;
        d.lightmapIndex = b->lightmapIndex;
        d.useLightProbes = b->useLightProbes;
        // Reads the material, bounds, lightmap index and probe flag set above, so it has to follow
        // them.
        d.switchesOff = SwitchesOff(d);
        // Made for the first member's lights, with which Draw starts. Draw switches to another
        // variant by itself when later members take different lights.
        d.program =
            Variant(p, d.switchesOff,
                    p->lit() && !b->members.empty() ? ChooseLights(b->members[0].center) : LightSet{});
        place(d);
    }
    // Renderers in a static batch are skipped, because their triangles were taken in by the loop
    // above.
    for (Renderer* r : RenderRegistry::Get().renderers.items()) {
        if (r->isPartOfStaticBatch() || !r->isActiveAndEnabled() || !cam.Sees(r->gameObject()->layer()))
            continue;
        DrawItem d;
        d.renderer = r;
        r->GetBounds(d.min, d.max);
        // The scratch list is filled anew for each renderer. Without areas it is left alone, as
        // visible() then ignores it.
        if (byAreas) culling_.AreasOf(d.min, d.max, areaScratch_);
        if (!visible(areaScratch_, d.min, d.max)) continue;
        d.material = r->sharedMaterial();
        d.lightmapIndex = r->lightmapIndex;
        d.lightmapScaleOffset = r->lightmapScaleOffset;
        d.useLightProbes = r->useLightProbes;
        // These renderers have no mesh and always use the "Particle" program, whatever shader
        // their material names. `base` and `mesh` are not filled in; the missing mesh sends Draw
        // down its dynamic path. Create has made sure that the program exists.
        if (r->buildsGeometry()) {
            if (!d.material) d.material = &DefaultDynamicMaterial();
            d.program = Program("Particle");
            d.transparent = true;
            place(d);
            continue;
        }
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        auto* f = mr ? mr->filter() : nullptr;
        auto mesh = f ? f->mesh() : nullptr;
        if (!mesh || mesh->indices.empty()) continue;
        if (!d.material) d.material = &DefaultMaterial();
        d.base = Program(d.material->shader());
        if (!d.base) continue;
        // Chosen for the centre of the bounds and kept in the item, so Draw sends exactly the
        // lights the program was made for.
        if (d.base->lit()) d.lights = ChooseLights((d.min + d.max) * 0.5f);
        d.switchesOff = SwitchesOff(d);
        d.program = Variant(d.base, d.switchesOff, d.lights);
        d.mesh = Upload(mesh);
        d.model = r->transform()->localToWorldMatrix();
        d.transparent = d.material->transparent();
        place(d);
    }
}

// Draws one camera into the target: opaque items, then the scene passes and debug lines, then
// transparent items. Depth is needed by all of them, so the target must have been made with it.
void GlRenderer::RenderCamera(Camera& cam, Target& target) {
    // Makes every program send its camera uniforms again. Without it a second camera would draw
    // with the first one's matrices.
    ++frameStamp_;
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glViewport(0, 0, target.width, target.height);
    // glClear obeys the depth mask, so writing must be on or the depth buffer would keep its old
    // contents.
    glDepthMask(GL_TRUE);
    // Skybox is cleared to the plain colour too. Other flags clear nothing, so such a camera draws
    // on top of the one before it.
    if (cam.clearFlags == CameraClearFlags::SolidColor || cam.clearFlags == CameraClearFlags::Skybox) {
        glClearColor(cam.clearColor.x, cam.clearColor.y, cam.clearColor.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (cam.clearFlags == CameraClearFlags::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    float aspect = static_cast<float>(target.width) / static_cast<float>(std::max(1, target.height));
    glm::mat4 view = cam.worldToCameraMatrix();
    glm::mat4 proj =
        glm::perspective(glm::radians(cam.fieldOfView), aspect, cam.nearClipPlane, cam.farClipPlane);
    glm::mat4 viewProj = proj * view;
    glm::vec3 camPos = cam.transform()->position();
    CollectDraws(cam, viewProj);

    // Opaque draws nearest first, so that the depth test spares hidden pixels (the shading they
    // save costs far more than changing programs more often); transparent ones last, farthest
    // first.
    auto split =
        std::stable_partition(items_.begin(), items_.end(), [](const DrawItem& d) { return !d.transparent; });
    // Exact ties in distance are common when the camera is inside several boxes. The centre
    // distance and then the program's number settle them, the last one grouping draws by program.
    std::stable_sort(items_.begin(), split, [](const DrawItem& a, const DrawItem& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.centerDistance != b.centerDistance) return a.centerDistance < b.centerDistance;
        return a.program->order < b.program->order;
    });
    // Blending mixes with what is already there, so farther surfaces have to be drawn first.
    std::stable_sort(split, items_.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance > b.distance; });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    // The software rasteriser starts on the draws only when they are flushed: handed over in
    // parts, the first are shaded on its threads while the rest are still being set up here.
    int flushedAt = stats_.drawCalls;
    for (auto it = items_.begin(); it != split; ++it) {
        Draw(*it, viewProj, camPos);
        // Counted in draw calls rather than items, because one batch can issue several.
        if (stats_.drawCalls - flushedAt >= kDrawsPerFlush) {
            glFlush();
            flushedAt = stats_.drawCalls;
        }
    }
    // The last opaque draw may have left front-face or no culling, so the passes below start from
    // back-face culling again.
    ApplyCull(nullptr);
    for (auto& pass : scenePasses_)
        pass(cam, viewProj);
    DrawDebugLines(viewProj);
    if (split != items_.end()) {
        glEnable(GL_BLEND);
        // Transparent surfaces are still tested against the opaque ones but do not write depth, so
        // they cannot hide each other.
        glDepthMask(GL_FALSE);
        for (auto it = split; it != items_.end(); ++it) {
            bool additive = it->material->GetFloat("_Additive") > 0.0f;
            // Additive materials add their colour weighted by alpha and leave the background at
            // full strength; the others fade the background by one minus alpha.
            glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
            Draw(*it, viewProj, camPos);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

// Issues the draw calls of one item. The program must be put in use before any of the Apply calls,
// because each of them writes to the program that is current.
void GlRenderer::Draw(const DrawItem& d, const glm::mat4& viewProj, const glm::vec3& camPos) {
    GlProgram& p = *d.program;
    BeginProgram(p, viewProj, camPos);
    ApplyMaterial(p, d.material);
    if (d.mesh) ApplyCull(d.material);
    if (d.batch) {
        // Members lie in the mesh side by side; one call draws each run that takes the same
        // lights (and, with light probes, each member with its own), with the program made for
        // those lights.
        const bool probes = ApplyObject(p, d) && !LightProbes::Get().bakedProbes().empty();
        glBindVertexArray(d.mesh->vao);
        const auto& members = d.batch->members;
        const bool lit = d.base->lit();
        GlProgram* current = &p;
        // Each turn covers members i up to but not including j. With lights A, A, B it makes two
        // calls: members 0 and 1, then member 2. When probes are in use the inner loop stops at
        // once, so every member has its own call.
        for (size_t i = 0, j = 0; i < members.size(); i = j) {
            LightSet lights = lit ? ChooseLights(members[i].center) : LightSet{};
            for (j = i + 1;
                 j < members.size() && !probes && (!lit || ChooseLights(members[j].center) == lights); ++j) {
            }
            // A program switched to within the batch has its own uniforms, so camera, material and
            // object have to be sent to it again. The first two skip what that program already
            // has.
            if (GlProgram* run = lit ? Variant(d.base, d.switchesOff, lights) : current; run != current) {
                current = run;
                BeginProgram(*run, viewProj, camPos);
                ApplyMaterial(*run, d.material);
                ApplyObject(*run, d);
            }
            ApplyLights(*current, lights);
            ApplyProbes(*current, probes, members[i].center);
            // The run's indices go from the first member's start to the last one's end, which
            // relies on the members following each other without gaps. GL wants the start in
            // bytes: index 36 is offset 144.
            const uint32_t first = members[i].firstIndex;
            const uint32_t end = members[j - 1].firstIndex + members[j - 1].indexCount;
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
            ++stats_.drawCalls;
        }
        ++stats_.staticBatchesDrawn;
        stats_.renderersDrawn += static_cast<int>(members.size());
        return;
    }
    const glm::vec3 center = (d.min + d.max) * 0.5f;
    if (d.mesh) {
        // The object goes first because its result says whether probes apply.
        ApplyProbes(p, ApplyObject(p, d), center);
        ApplyLights(p, d.lights);
        glBindVertexArray(d.mesh->vao);
        glDrawElements(GL_TRIANGLES, d.mesh->count, GL_UNSIGNED_INT, nullptr);
    } else {
        // Geometry built for this camera position, hence rebuilt for each camera. No object, light
        // or probe uniforms are sent on this path. Nothing is drawn or counted when it comes out
        // empty.
        dynVerts_.clear();
        d.renderer->BuildGeometry(camPos, dynVerts_);
        if (dynVerts_.empty()) return;
        // Both faces are shown here. The next mesh draw sets its own cull mode, so this does not
        // carry over.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(dynVao_);
        glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
        // Giving the buffer new storage each time lets the driver keep the old contents for draws
        // still under way instead of waiting for them.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynVerts_.size() * sizeof(ColoredVertex)),
                     dynVerts_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(dynVerts_.size()));
    }
    ++stats_.drawCalls;
    ++stats_.renderersDrawn;
}

// Draws the current lines in one call, two vertices each. It borrows dynVerts_ and the dynamic
// buffer from Draw, which is fine because each user clears and uploads before drawing.
void GlRenderer::DrawDebugLines(const glm::mat4& viewProj) {
    const auto& lines = DebugLines::Current();
    if (lines.empty()) return;
    GlProgram* p = Program("DebugLine");
    if (!p) return;
    dynVerts_.clear();
    for (const auto& l : lines) {
        dynVerts_.push_back({l.from, glm::vec2(0.0f), l.colour});
        dynVerts_.push_back({l.to, glm::vec2(0.0f), l.colour});
    }
    // BeginProgram is bypassed, so the program's frame stamp is not touched and the matrix is sent
    // on every call.
    glUseProgram(p->id());
    glUniformMatrix4fv(p->Location("_ViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dynVerts_.size() * sizeof(ColoredVertex)),
                 dynVerts_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(dynVerts_.size()));
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

// Draws three vertices with no attribute enabled, so the vertex stage has to produce the positions
// itself. Program, framebuffer, viewport and source textures must be set by the caller.
void GlRenderer::Blit(GlProgram& p) {
    (void)p;
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Turns the scene colour into the output picture: optional bloom, then the final pass. It draws
// full-screen triangles, so depth test, culling and blending are switched off first; RenderCamera
// sets what it needs again.
void GlRenderer::PostProcess(Target& scene, GLuint output, glm::ivec2 outputSize) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    PostProcessProfile* profile = PostProcessProfile::active();
    bool bloom = QualitySettings::bloom() && profile->bloom;
    stats_.bloom = bloom;
    auto bindSource = [](GlProgram& p, const char* name, GLuint tex) {
        if (auto* u = p.Find(name); u && u->unit >= 0) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u->unit));
            glBindTexture(GL_TEXTURE_2D, tex);
        }
    };
    if (bloom) {
        // A quarter-size bright pass blurred once each way: as wide a glow as two passes at
        // half size gave, at a small part of the cost.
        int bw = std::max(1, scene.width / 4), bh = std::max(1, scene.height / 4);
        bloomA_.Ensure(bw, bh, GL_RGBA16F, false);
        bloomB_.Ensure(bw, bh, GL_RGBA16F, false);
        glViewport(0, 0, bw, bh);
        GlProgram* pre = Program("BloomPrefilter");
        glUseProgram(pre->id());
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
        bindSource(*pre, "_Source", scene.color);
        if (auto l = pre->Location("_SourceTexel"); l >= 0)
            glUniform2f(l, 1.0f / static_cast<float>(scene.width), 1.0f / static_cast<float>(scene.height));
        if (auto l = pre->Location("_Threshold"); l >= 0) glUniform1f(l, profile->bloomThreshold);
        Blit(*pre);
        GlProgram* blur = Program("Blur");
        glUseProgram(blur->id());
        // Across from A into B here, then down from B into A, since a texture must not be read
        // while it is drawn into. The result ends in A, which the final pass reads. _Direction is
        // one texel along the blurred axis.
        glBindFramebuffer(GL_FRAMEBUFFER, bloomB_.fbo);
        bindSource(*blur, "_Source", bloomA_.color);
        if (auto l = blur->Location("_Direction"); l >= 0)
            glUniform2f(l, 1.0f / static_cast<float>(bw), 0.0f);
        Blit(*blur);
        glBindFramebuffer(GL_FRAMEBUFFER, bloomA_.fbo);
        bindSource(*blur, "_Source", bloomB_.color);
        if (auto l = blur->Location("_Direction"); l >= 0)
            glUniform2f(l, 0.0f, 1.0f / static_cast<float>(bh));
        Blit(*blur);
    }
    // The final pass has no use for the bloom code when there is no bloom, nor for the
    // hallucination code at zero strength. NaN fails the comparison too, so it also turns the
    // latter off.
    unsigned finalOff = bloom ? 0u : static_cast<unsigned>(GlProgram::kBloom);
    if (!(PropertyValue(nullptr, "_HallucinationStrength").x > 0.0f)) finalOff |= GlProgram::kHallucination;
    GlProgram* fin = Variant(Program("Final"), finalOff, LightSet{});
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, outputSize.x, outputSize.y);
    glUseProgram(fin->id());
    fin->lastMaterial = nullptr;
    ApplyMaterial(*fin, nullptr);
    // Must follow ApplyMaterial, which binds white to every sampler when the material is null; the
    // other order would lose the scene picture.
    bindSource(*fin, "_Source", scene.color);
    bindSource(*fin, "_Bloom", bloom ? bloomA_.color : black_);
    if (auto l = fin->Location("_BloomIntensity"); l >= 0)
        glUniform1f(l, bloom ? profile->bloomIntensity : 0.0f);
    // Brightness is in percent around zero: 50 gives a factor of 1.5, -25 gives 0.75, and anything
    // below -100 stops at black.
    if (auto l = fin->Location("_Brightness"); l >= 0)
        glUniform1f(l, std::max(0.0f, 1.0f + profile->brightness / 100.0f));
    if (auto l = fin->Location("_Time"); l >= 0) {
        float t = Time::time();
        glUniform4f(l, t / 20.0f, t, t * 2.0f, t * 3.0f);
    }
    Blit(*fin);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
}

// Gathers what all cameras of a frame share. It must run before RenderCamera, and the light list
// must be complete before the batcher is updated, as the callback below reads it.
void GlRenderer::PrepareFrame() {
    // The fog term of the shaders: only this frame's mode (as BeginProgram sends it) is needed.
    const float fogMode =
        RenderSettings::fog() ? static_cast<float>(static_cast<int>(RenderSettings::fogMode())) : 0.0f;
    // Starts with every mode off and brings back at most one. The half-way limits pick the mode
    // nearest to the number: 1 is linear, 2 exponential, 3 squared exponential. With fog off the
    // number is 0 and all three stay out.
    fogSwitchesOff_ = GlProgram::kFogLinear | GlProgram::kFogExp | GlProgram::kFogExp2;
    if (fogMode >= 0.5f && fogMode < 1.5f)
        fogSwitchesOff_ &= ~static_cast<unsigned>(GlProgram::kFogLinear);
    else if (fogMode >= 1.5f && fogMode < 2.5f)
        fogSwitchesOff_ &= ~static_cast<unsigned>(GlProgram::kFogExp);
    else if (fogMode >= 2.5f)
        fogSwitchesOff_ &= ~static_cast<unsigned>(GlProgram::kFogExp2);
    frameLights_.clear();
    for (Light* l : RenderRegistry::Get().lights.items()) {
        // Lights without positive intensity are left out, so they cannot take one of the few
        // slots.
        if (!l->isActiveAndEnabled() || l->intensity <= 0.0f) continue;
        auto* t = l->transform();
        // Clamped so that the half angle stays below 90 degrees and its cosine above zero. An
        // angle of 60 gives cosines of about 0.866 for the edge at 30 degrees and 0.914 for the
        // inner cone at 24.
        float half = glm::radians(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f);
        frameLights_.push_back(
            {l->instanceId(), l->type == LightType::Directional, l->type == LightType::Spot, l->range,
             l->intensity, glm::vec4(t->position(), static_cast<float>(static_cast<int>(l->type))),
             glm::vec4(t->forward(), 0.0f), glm::vec4(glm::vec3(l->color) * l->intensity, 1.0f),
             glm::vec4(l->range, std::cos(half), std::cos(half * 0.8f), 0.0f)});
    }
    if (!batchingAndCulling_) {
        batcher_.Clear();
        return;
    }
    // Refreshed first, because the batcher takes both the areas and whether they changed.
    bool areasChanged = culling_.Refresh();
    // Condenses the lights chosen at a point into one number. It uses light ids rather than list
    // indices, which shift when another light is switched off. The multiplication makes the order
    // count as well as the set.
    batcher_.Update(culling_, areasChanged, [this](const glm::vec3& center) {
        LightSet s = ChooseLights(center);
        size_t h = static_cast<size_t>(s.count);
        for (int i = 0; i < s.count; ++i)
            h = h * 1000003u ^
                static_cast<size_t>(frameLights_[static_cast<size_t>(s.lights[static_cast<size_t>(i)])].id);
        return h;
    });
}

// Renders all cameras at renderSize and writes the result to `output` at outputSize; the final
// pass does the scaling. The counters are reset first, so they describe this frame alone.
void GlRenderer::RenderFrame(glm::ivec2 renderSize, GLuint output, glm::ivec2 outputSize) {
    stats_ = RenderStats{};
    stats_.renderSize = renderSize;
    stats_.outputSize = outputSize;
    scene_.Ensure(renderSize.x, renderSize.y, GL_RGBA16F, true);
    // Needed although Ensure may have bound it, since Ensure returns early when nothing changed.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_.fbo);
    glViewport(0, 0, renderSize.x, renderSize.y);
    // Cleared here once, so the picture is black rather than left over when there is no camera or
    // the first one clears nothing.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    {
        FrameTimings::Scope t("scene.prepare");
        PrepareFrame();
    }
    auto cams = Camera::allCameras();
    stats_.cameras = static_cast<int>(cams.size());
    {
        FrameTimings::Scope t("scene.cameras");
        for (Camera* c : cams)
            RenderCamera(*c, scene_);
    }
    FrameTimings::Scope t("scene.post");
    PostProcess(scene_, output, outputSize);
    // Drop GPU copies of meshes nothing holds any more.
    if ((frameStamp_ & 255u) == 0)
        std::erase_if(meshes_, [](auto& kv) {
            if (!kv.second.mesh.expired()) return false;
            glDeleteVertexArrays(1, &kv.second.vao);
            glDeleteBuffers(1, &kv.second.vbo);
            glDeleteBuffers(1, &kv.second.ibo);
            return true;
        });
}

// Renders one camera, or all of them for null, to an image read back from the GPU. It uses targets
// of its own, so the on-screen scene target keeps its size. Sizes outside 1 to 16384 give an error
// before any GL call.
Result<Image> GlRenderer::RenderToImage(Camera* camera, int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return Error{"bad image size " + std::to_string(width) + "x" + std::to_string(height)};
    Target scene, out;
    scene.Ensure(width, height, GL_RGBA16F, true);
    out.Ensure(width, height, GL_RGBA8, false);
    // Ensure left `out` bound, so the scene target has to be bound again before clearing.
    glBindFramebuffer(GL_FRAMEBUFFER, scene.fbo);
    glViewport(0, 0, width, height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The passes below count into stats_. The saved copy is put back at the end, so the figures of
    // the last on-screen frame survive.
    RenderStats saved = stats_;
    PrepareFrame();
    if (camera) {
        RenderCamera(*camera, scene);
    } else {
        for (Camera* c : Camera::allCameras())
            RenderCamera(*c, scene);
    }
    PostProcess(scene, out.fbo, {width, height});
    // Three channels, so alpha is dropped. This must come before the targets are released.
    Image img = ReadPixels(out.fbo, width, height, 3);
    stats_ = saved;
    scene.Release();
    out.Release();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}

// Reads a framebuffer into an image with its top row first. `channels` must be 3 or 4, as any
// value but 3 is read as four bytes a pixel. The read makes the CPU wait until the drawing is
// done.
Image GlRenderer::ReadPixels(GLuint framebuffer, int width, int height, int channels) {
    Image img;
    img.width = width;
    img.height = height;
    img.channels = channels;
    size_t row = static_cast<size_t>(width) * static_cast<size_t>(channels);
    std::vector<uint8_t> raw(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // The read buffer is a setting of the bound framebuffer, so it is chosen after binding. The
    // window's framebuffer has a back buffer; the others here have a colour attachment.
    if (framebuffer == 0)
        glReadBuffer(GL_BACK);
    else
        glReadBuffer(GL_COLOR_ATTACHMENT0);
    // The default alignment of 4 would pad a row of 5 RGB pixels from 15 to 16 bytes and write
    // past the end of `raw`.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, channels == 3 ? GL_RGB : GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    img.pixels.resize(raw.size());
    // GL returns the bottom row first: with a height of 4, image row 0 comes from raw row 3.
    for (int y = 0; y < height; ++y)
        std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row), row,
                    img.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
    return img;
}

}  // namespace engine
