#pragma once
// A perspective camera. Cameras draw in order of depth; a camera that clears only depth (a
// first-person camera on the "FPS" layer) draws over the ones before it. Screen points are
// pixels of engine::Screen, origin bottom-left.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/json.h"
#include "engine/core/result.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
    ENGINE_TYPE(Camera, Behaviour)
  public:
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
    };
    // Layers by mask; data files write -1 (everything), a number, or a list of layer names.
    struct CullingMask {
        uint32_t bits = 0xFFFFFFFFu;
        static Result<CullingMask> FromJson(const Json& j);
        Json ToJson() const;
    };

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    CullingMask cullingMask;
    float depth = 0.0f;

    // The first enabled camera tagged "MainCamera".
    static Camera* main();
    // Enabled cameras in drawing order (depth, then enable order).
    static std::vector<Camera*> allCameras();

    glm::vec4 backgroundColor() const { return clearColor; }
    void setBackgroundColor(const glm::vec4& c) { clearColor = c; }
    bool Sees(int layer) const { return (cullingMask.bits >> (layer & 31)) & 1u; }

    // Size of the image the camera renders into (the render resolution unless overridden).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    void SetTargetSize(int width, int height);  // 0, 0: follow the screen

    // GL conventions: the view looks down -Z in eye space.
    glm::mat4 worldToCameraMatrix() const;
    glm::mat4 projectionMatrix() const;

    // Screen: pixels of Screen::width()/height(); z is the distance along the view direction.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    Ray ViewportPointToRay(const glm::vec2& viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;
    void Serialize(Archive& a) override;

  private:
    int targetWidth_ = 0;
    int targetHeight_ = 0;
};

}  // namespace engine
