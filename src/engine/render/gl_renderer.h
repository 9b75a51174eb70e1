#pragma once
// The OpenGL 3.3 forward renderer: draws the cameras into an off-screen target at the render
// resolution, then bloom and the final pass into the window (or an image).
#include <epoxy/gl.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

#include "engine/core/result.h"
#include "engine/render/gl_program.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;
class Light;
class Material;
class Mesh;
class Texture2D;

struct RenderStats {
    int drawCalls = 0;
    int renderersDrawn = 0;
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
    struct DrawItem {
        Renderer* renderer;
        Material* material;
        GlProgram* program;
        const GpuMesh* mesh;
        float distance;
        bool transparent;
    };

    GlRenderer() = default;
    GlProgram* Program(const std::string& shaderName);
    const GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
    GLuint TextureOf(Texture2D* t);
    void RenderCamera(Camera& camera, Target& target);
    void BeginProgram(GlProgram& p, const glm::mat4& viewProj, const glm::vec3& camPos);
    void ApplyMaterial(GlProgram& p, const Material* m);
    void ApplyObject(GlProgram& p, Renderer& r, const glm::mat4& model, const glm::vec3& center);
    void DrawDynamic(const std::vector<DrawItem>& items, const glm::mat4& viewProj, const glm::vec3& camPos,
                     const glm::vec3& cameraForward);
    void PostProcess(Target& scene, GLuint output, glm::ivec2 outputSize);
    void Blit(GlProgram& p);

    std::filesystem::path shaderDir_;
    std::map<std::string, std::unique_ptr<GlProgram>> programs_;
    std::map<std::string, bool> failedPrograms_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<const Texture2D*, GpuTexture> textures_;
    GLuint white_ = 0, black_ = 0;
    GLuint emptyVao_ = 0, dynVao_ = 0, dynVbo_ = 0;
    Target scene_, bloomA_, bloomB_;
    std::vector<Light*> frameLights_;
    std::vector<ColoredVertex> dynVerts_;
    std::vector<DrawItem> items_;
    std::vector<ScenePass> scenePasses_;
    unsigned frameStamp_ = 1;
    RenderStats stats_;
};

}  // namespace engine
