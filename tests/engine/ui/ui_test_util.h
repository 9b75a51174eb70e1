/*
 * Shared set-up for UI tests: one object starts an engine with the UI installed at a chosen screen
 * size, and free functions build canvases and anchored rects in it. A UiEngine should be
 * constructed before anything is built and outlive the objects, which callers hold as raw pointers
 * and do not delete.
 */
#pragma once
// A headless engine with the UI service, and small builders for UI trees.
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace uitest {

struct UiEngine {
    explicit UiEngine(glm::vec2 screen = {1920, 1080}, bool loadAssets = false) {
        e = quarb_test::StartEngine(quarb_test::TestConfig(loadAssets));
        ui = engine::ui::UiSystem::Install(*e);
        ui->SetScreenSize(screen);
    }
    // The engine is destroyed explicitly before the statics are reset, so its teardown still sees
    // them intact. Left to the member's own destructor, it would go after the reset.
    ~UiEngine() {
        e.reset();
        engine::StaticReset::ResetAll();
    }
    std::unique_ptr<engine::Engine> e;
    engine::ui::UiSystem* ui = nullptr;
};

inline engine::GameObject* MakeCanvas(const std::string& name, int sortingOrder, bool scaler = false) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<engine::ui::RectTransform>();
    go->AddComponent<engine::ui::Canvas>()->sortingOrder = sortingOrder;
    if (scaler) go->AddComponent<engine::ui::CanvasScaler>();
    return go;
}

inline engine::GameObject* MakeRect(const std::string& name, engine::GameObject* parent, glm::vec2 anchorMin,
                                    glm::vec2 anchorMax, glm::vec2 position, glm::vec2 size,
                                    glm::vec2 pivot = {0.5f, 0.5f}) {
    // The child is created in its parent's scene, so the parent must not be null.
    auto* go = engine::GameObject::Create(name, parent->scene());
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = position;
    // Added to the anchor span: it is the full size when the anchors coincide, and a negative
    // value shrinks a stretched rect.
    rt->sizeDelta = size;
    rt->pivot = pivot;
    return go;
}

inline engine::ui::RectTransform* RT(engine::GameObject* go) {
    return go->GetComponent<engine::ui::RectTransform>();
}

}  // namespace uitest
