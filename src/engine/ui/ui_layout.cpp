/*
 * Lays out one canvas per call by walking its game objects depth first from the root. At each
 * active object the walk folds canvas groups into the inherited state, works out the rect and
 * matrix, gives the object's graphics their draw state and lists them on the canvas. Parents are
 * listed before their children, so later graphics paint over earlier ones. The inherited state is
 * passed by value, so a change made at one object reaches its descendants but not its siblings.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>

#include <glm/mat3x3.hpp>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {

// State handed down the walk. The clip rect counts only while clipped is true, and alpha is a
// running product that is clamped only when a graphic receives it.
struct Inherited {
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool clipped = false;
    Rect clip;
    float scale = 1.0f;
};

// Disjoint inputs give an empty rect, not a negative size: x spans 0 to 10 and 20 to 30 give x0 =
// 20 and x1 = 10, which the max turns into width 0 at x = 20.
Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

void Visit(Canvas& canvas, GameObject* go, const Rect& parentRect, const glm::mat3& parentM, Inherited in,
           bool root, glm::vec2 screen) {
    if (!go->activeInHierarchy()) return;
    // One walk over the components finds everything the pass needs of this object.
    RectTransform* rt = nullptr;
    ContentSizeFitter* fitter = nullptr;
    Mask* mask = nullptr;
    LayoutGroup* group = nullptr;
    Graphic* graphics[4];
    int graphicCount = 0;
    const Component* transform = go->transform();
    for (auto& c : go->components()) {
        Component* comp = c.get();
        if (comp == transform) continue;
        auto* ub = dynamic_cast<UiBehaviour*>(comp);
        if (!ub) {
            if (!rt) rt = dynamic_cast<RectTransform*>(comp);
            continue;
        }
        if (!ub->enabled()) continue;
        switch (ub->uiKind()) {
            case UiBehaviour::Kind::Graphic:
                // Enabled graphics past the fourth on one object are neither drawn nor hit tested.
                if (graphicCount < 4) graphics[graphicCount++] = static_cast<Graphic*>(ub);
                break;
            case UiBehaviour::Kind::CanvasGroup: {
                auto* cg = static_cast<CanvasGroup*>(ub);
                if (cg->ignoreParentGroups) {
                    in.alpha = cg->alpha;
                    in.blocksRaycasts = cg->blocksRaycasts;
                } else {
                    in.alpha *= cg->alpha;
                    in.blocksRaycasts = in.blocksRaycasts && cg->blocksRaycasts;
                }
                break;
            }
            case UiBehaviour::Kind::Mask:
                if (!mask) mask = static_cast<Mask*>(ub);
                break;
            case UiBehaviour::Kind::LayoutGroup:
                if (!group) group = static_cast<LayoutGroup*>(ub);
                break;
            case UiBehaviour::Kind::ContentSizeFitter:
                if (!fitter) fitter = static_cast<ContentSizeFitter*>(ub);
                break;
        }
    }

    Rect rect = parentRect;
    glm::mat3 m = parentM;
    if (root && canvas.worldSpace()) {
        // In canvas units about the object's origin; the object's transform places it in the world.
        glm::vec2 size = rt ? rt->sizeDelta : glm::vec2(100.0f);
        rect = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        m = glm::mat3(1.0f);
        if (rt) rt->SetLayoutResult(rect, m);
    } else if (root) {
        // For a 1920x1080 screen at scale 1.5 the rect is 1280x720 centred on zero, and the matrix
        // takes its left edge to 960 - 640 * 1.5 = 0 pixels.
        glm::vec2 size = screen / in.scale;
        rect = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
        m = Trs2D(screen * 0.5f, 0.0f, glm::vec2(in.scale));
        if (rt) rt->SetLayoutResult(rect, m);
    } else if (rt) {
        rt->ApplyLayout(parentRect, parentM);
        if (fitter) {
            // Laying out again after axis 0 lets the fit of axis 1 see the size the first fit set.
            if (fitter->Fit(*rt, 0)) rt->ApplyLayout(parentRect, parentM);
            if (fitter->Fit(*rt, 1)) rt->ApplyLayout(parentRect, parentM);
        }
        rect = rt->rect();
        m = rt->localToScreen();
    }

    for (int i = 0; i < graphicCount; ++i) {
        Graphic* g = graphics[i];
        GraphicDrawState st;
        st.groupAlpha = std::clamp(in.alpha, 0.0f, 1.0f);
        st.clipped = in.clipped;
        st.clip = in.clip;
        st.canvasScale = in.scale;
        // A hidden mask graphic is left out of drawing only; it can still be a raycast target
        // below.
        st.visible = !(mask && !mask->showMaskGraphic);
        g->SetDrawState(st);
        if (st.visible) canvas.AddDrawn(g);
        if (g->raycastTarget && in.blocksRaycasts)
            canvas.AddHitTarget({Ref<Graphic>(g), in.clipped, in.clip});
    }

    // Done after the object's own graphics, so a mask clips its descendants and not itself. Nested
    // masks narrow the clip step by step.
    if (mask && rt) {
        Rect r = rt->screenRect();
        in.clip = in.clipped ? Intersect(in.clip, r) : r;
        in.clipped = true;
    }
    // Must come before the children are visited, since their rects are computed from what the
    // group sets.
    if (rt && group) group->Arrange(*rt);

    for (auto* child : go->transform()->children())
        Visit(canvas, child->gameObject(), rect, m, in, false, screen);
}

}  // namespace

void UiLayout::UpdateCanvas(Canvas& canvas, glm::vec2 screen) {
    float scale = 1.0f;
    auto* scaler = canvas.worldSpace() ? nullptr : canvas.GetComponent<CanvasScaler>();
    if (scaler) scale = scaler->ComputeScale(screen);
    // Written as a negation so that NaN also falls back to 1, as zero and negative scales do;
    // Visit divides by this value.
    if (!(scale > 0.0f)) scale = 1.0f;
    canvas.BeginFrame(scale);
    Inherited in;
    in.scale = scale;
    Visit(canvas, canvas.gameObject(), Rect{}, glm::mat3(1.0f), in, true, screen);
}

}  // namespace engine::ui
