#pragma once
// The OpenGL 3.3 forward renderer: draws the cameras into an off-screen target at the render
// resolution, then bloom and the final pass into the window (or an image).
//
// Each frame: static renderers are merged into batches (StaticBatcher), the occlusion graph is
// refreshed; per camera, batches and the other renderers are culled by the frustum and by the
// occlusion areas the camera sees (OcclusionCulling), opaque draws are drawn front to back
// (handed to the driver in parts, so that its threads shade while the rest is set up), then
// transparent ones back to front. Every draw is lit by the lights whose
// reach comes near its centre (directional lights first, then the strongest there), at most four;
// the members of a static batch keep the lights each would take on its own. Each draw takes a
// variant of its program with what it does not use compiled out and its light loop unrolled
// for the lights it takes.
#include <epoxy/gl.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/result.h"
#include "engine/render/gl_program.h"
#include "engine/render/image.h"
#include "engine/render/occlusion_culling.h"
#include "engine/render/renderer.h"
#include "engine/render/static_batcher.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Texture2D;

struct RenderStats {
    int drawCalls = 0;
    int renderersDrawn = 0;  // a static batch counts its members
    int staticBatchesDrawn = 0;
    int areasSeen = -1;  // by the last camera; -1: it culled by no area
    int cameras = 0;
    glm::ivec2 renderSize{0};
    glm::ivec2 outputSize{0};
    bool bloom = false;
};

class GlRenderer {
  public:
    // Drawn after the opaque objects of each camera, into its depth-tested target (world-space
    // UI); the pass leaves depth writes on and blending off.
    using ScenePass = std::function<void(const Camera& camera, const glm::mat4& viewProj)>;

    static Result<std::unique_ptr<GlRenderer>> Create(const std::filesystem::path& shaderDir);
    ~GlRenderer();

    // Every camera into the scene target of `renderSize`, then post into framebuffer `output`.
    void RenderFrame(glm::ivec2 renderSize, GLuint output, glm::ivec2 outputSize);
    // One camera (or all when null) into an image of any size.
    Result<Image> RenderToImage(Camera* camera, int width, int height);
    // The bound framebuffer's pixels, rows top to bottom.
    static Image ReadPixels(GLuint framebuffer, int width, int height, int channels);
    const RenderStats& stats() const { return stats_; }
    void AddScenePass(ScenePass pass) { scenePasses_.push_back(std::move(pass)); }
    // Static batching and culling by occlusion areas (on by default). Off, every renderer is
    // drawn on its own after the frustum test alone: the reference the window tests compare with.
    void SetBatchingAndCulling(bool on) { batchingAndCulling_ = on; }
    // Shader switches (GlProgram::Switch) turned off where a draw does not use them (on by
    // default). Off, every draw uses the shaders as written: the reference the window tests
    // compare with.
    void SetShaderSwitches(bool on) { shaderSwitches_ = on; }

  private:
    struct Target {
        GLuint fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        GLenum format = GL_RGBA16F;
        void Ensure(int w, int h, GLenum fmt, bool withDepth);
        void Release();
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        unsigned version = 0;
        std::weak_ptr<const Mesh> mesh;
    };
    struct GpuTexture {
        GLuint id = 0;
        unsigned version = 0;
    };
    // A light as this frame's draws see it, with its uniforms ready.
    struct FrameLight {
        int64_t id;
        bool directional, spot;
        float range, intensity;
        glm::vec4 position, direction, color, params;
    };
    static constexpr int kMaxLights = GlProgram::kMaxLights;
    // Opaque draw calls handed to the driver at a time (fewer: each part's fixed cost dominates).
    static constexpr int kDrawsPerFlush = 25;
    // Directional lights, then point lights, then spot lights (the order the programs made for a
    // mix take them in).
    struct LightSet {
        std::array<int, kMaxLights> lights{};  // into frameLights_
        int count = 0;
        GlProgram::LightMix mix;
        bool operator==(const LightSet&) const = default;
    };
    // One draw: a renderer, or a static batch (no renderer, identity model matrix).
    struct DrawItem {
        Renderer* renderer = nullptr;
        const StaticBatch* batch = nullptr;
        Material* material = nullptr;
        GlProgram* base = nullptr;      // as its material names it
        unsigned switchesOff = 0;       // what it does not use
        GlProgram* program = nullptr;   // the variant it draws with (a batch: its first run's)
        LightSet lights;                // not a batch: its lights
        const GpuMesh* mesh = nullptr;  // null: the renderer builds its geometry each frame
        glm::mat4 model{1.0f};
        glm::vec3 min{0.0f}, max{0.0f};
        int lightmapIndex = -1;
        glm::vec4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};
        bool useLightProbes = true;
        float distance = 0.0f;  // opaque: to the bounds; transparent: of the centre along the view
        float centerDistance = 0.0f;
        bool transparent = false;
    };

    GlRenderer() = default;
    GlProgram* Program(const std::string& shaderName);
    // `base` built with the switches in `off` compiled out (those its shaders use) and, when it
    // takes lights, for the mix of `lights`; `base` itself when there is nothing to specialise,
    // or when that variant does not build.
    GlProgram* Variant(GlProgram* base, unsigned off, const LightSet& lights);
    // The shader switches a draw does not need: what its material, lights, lightmap and the
    // frame's fog leave unused.
    unsigned SwitchesOff(const DrawItem& d) const;
    // "BloomPrefilter" -> "bloom_prefilter": the file stem of a shader in the shader folder.
    static std::string FileStem(const std::string& shaderName);
    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    GLuint TextureOf(Texture2D* t);
    void PrepareFrame();
    void RenderCamera(Camera& camera, Target& target);
    void CollectDraws(Camera& camera, const glm::mat4& viewProj);
    void BeginProgram(GlProgram& p, const glm::mat4& viewProj, const glm::vec3& camPos);
    void ApplyMaterial(GlProgram& p, const Material* m);
    // Directional first, then the strongest of those that reach `center` (point lights before
    // spot lights).
    LightSet ChooseLights(const glm::vec3& center) const;
    void ApplyLights(GlProgram& p, const LightSet& set);
    // Model matrix and lightmap; true when the draw takes its ambient light from the probes.
    bool ApplyObject(GlProgram& p, const DrawItem& d);
    void ApplyProbes(GlProgram& p, bool wanted, const glm::vec3& center);
    void Draw(const DrawItem& d, const glm::mat4& viewProj, const glm::vec3& camPos);
    void PostProcess(Target& scene, GLuint output, glm::ivec2 outputSize);
    void Blit(GlProgram& p);
    void DrawDebugLines(const glm::mat4& viewProj);

    std::filesystem::path shaderDir_;
    std::map<std::string, std::unique_ptr<GlProgram>> programs_;
    std::map<std::string, bool> failedPrograms_;
    // By base program, switches off and light mix (0: any, else 1 + directional + 5 point + 25
    // spot); null: failed.
    std::map<std::tuple<const GlProgram*, unsigned, unsigned>, std::unique_ptr<GlProgram>> variants_;
    size_t programsMade_ = 0;
    unsigned fogSwitchesOff_ = 0;  // this frame's
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<int64_t, GpuTexture> textures_;  // by texture instance id
    GLuint white_ = 0, black_ = 0;
    GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0;
    Target scene_, bloomA_, bloomB_;
    std::vector<FrameLight> frameLights_;
    std::vector<ColoredVertex> dynVerts_;
    std::vector<DrawItem> items_;
    std::vector<ScenePass> scenePasses_;
    StaticBatcher batcher_;
    OcclusionCulling culling_;
    OcclusionCulling::AreaList areaScratch_;
    bool batchingAndCulling_ = true;
    bool shaderSwitches_ = true;
    unsigned frameStamp_ = 1;
    RenderStats stats_;
};

}  // namespace engine
