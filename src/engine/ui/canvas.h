#pragma once
// The root of a tree of UI elements. A screen-space canvas is drawn over the scene: canvases of
// every loaded scene in order of sortingOrder (then in the order they were enabled), and the top
// one gets the pointer first; it covers the screen and its CanvasScaler decides how many pixels a
// canvas unit is. A world-space canvas (a sign, a keypad's screen) is a rectangle of its
// RectTransform's size on its object's XY plane, centred on the object and read from its -Z side;
// the object's scale turns canvas units into metres. It is drawn in the scene, hidden by what
// stands in front of it, and takes no pointer.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/rect.h"
#include "engine/ui/graphic.h"

namespace engine::ui {

class Graphic;

// Sort orders of the game's canvas layers, bottom to top.
struct CanvasOrder {
    static constexpr int Hud = 0;
    static constexpr int Screens = 100;
    static constexpr int MenuHost = 200;
    static constexpr int Fade = 1000;
    static constexpr int LoadingScreen = 1100;
    // The local stand-ins of the phone's services (test adverts, the games service's overlays).
    static constexpr int PlatformOverlay = 1200;
};

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
    ENGINE_TYPE(Canvas, Behaviour)
  public:
    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    bool worldSpace() const { return renderMode == RenderMode::WorldSpace; }

    void Serialize(Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;

    // Enabled screen-space root canvases (no enabled canvas above them), bottom to top.
    static std::vector<Canvas*> SortedRoots();
    // Enabled world-space root canvases, in the order they were enabled.
    static std::vector<Canvas*> WorldRoots();
    bool isRootCanvas() const;
    // Canvas units to pixels, from the last layout pass.
    float scaleFactor() const { return scaleFactor_; }

    // Results of the layout pass.
    struct HitTarget {
        Ref<Graphic> graphic;
        bool clipped;
        Rect clip;
    };
    const std::vector<Ref<Graphic>>& drawList() const { return drawList_; }
    const std::vector<HitTarget>& hitTargets() const { return hitTargets_; }

    // Layout pass internals.
    void BeginFrame(float scale) {
        scaleFactor_ = scale;
        drawList_.clear();
        hitTargets_.clear();
    }
    void AddDrawn(Graphic* g) { drawList_.emplace_back(g); }
    void AddHitTarget(HitTarget h) { hitTargets_.push_back(std::move(h)); }

  private:
    static std::vector<Ref<Canvas>>& Registry();
    uint64_t enableSerial_ = 0;
    float scaleFactor_ = 1.0f;
    std::vector<Ref<Graphic>> drawList_;
    std::vector<HitTarget> hitTargets_;
};

}  // namespace engine::ui
