#pragma once
// Scene-wide lighting: ambient light and exponential fog.
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

class RenderSettings {
  public:
    static glm::vec4 ambientLight();
    static void setAmbientLight(const glm::vec4& c);
    static bool fog();
    static void setFog(bool on);
    static glm::vec4 fogColor();
    static void setFogColor(const glm::vec4& c);
    static float fogDensity();
    static void setFogDensity(float d);
    static FogMode fogMode();
    static void setFogMode(FogMode m);
    static void Reset();
};

// A scene's own ambient light and fog, applied when the scene's object wakes.
class SceneRenderSettings : public Behaviour {
    ENGINE_TYPE(SceneRenderSettings, Behaviour)
  public:
    glm::vec4 ambientLight{0.2f, 0.2f, 0.22f, 1.0f};
    bool fog = false;
    glm::vec4 fogColor{0.05f, 0.05f, 0.07f, 1.0f};
    float fogDensity = 0.02f;
    int fogMode = static_cast<int>(FogMode::Exponential);

    void Awake() override;
    void Serialize(Archive& a) override;
};

}  // namespace engine
