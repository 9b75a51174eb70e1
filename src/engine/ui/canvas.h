#pragma once
// A screen-space canvas: the root of a tree of UI elements drawn over the scene. Canvases of
// every loaded scene are drawn in order of sortingOrder (then in the order they were enabled);
// the top one gets the pointer first. The canvas covers the screen; its CanvasScaler decides how
// many pixels a canvas unit is.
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

class Canvas : public Behaviour {
    ENGINE_TYPE(Canvas, Behaviour)
  public:
    int sortingOrder = 0;

    void Serialize(Archive& a) override;
    void OnEnable() override;
    void OnDisable() override;

    // Enabled root canvases (no enabled canvas above them), bottom to top.
    static std::vector<Canvas*> SortedRoots();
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
