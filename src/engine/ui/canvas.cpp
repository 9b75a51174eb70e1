/*
 * Each canvas enters a shared static registry when enabled and leaves it when disabled.
 * SortedRoots and WorldRoots first drop dead references from it, then pick the active root
 * canvases of their kind, so a nested canvas under an enabled one is in neither result.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine::ui {

namespace {
uint64_t g_enableSerial = 0;
}

std::vector<Ref<Canvas>>& Canvas::Registry() {
    static std::vector<Ref<Canvas>> all;
    return all;
}

void Canvas::Serialize(Archive& a) {
    Super::Serialize(a);
    a("sortingOrder", sortingOrder);
    a("renderMode", renderMode);
}

void Canvas::OnEnable() {
    // The serial grows with every enable, so re-enabling a canvas puts it above others of equal
    // sortingOrder.
    enableSerial_ = ++g_enableSerial;
    Registry().emplace_back(this);
}

void Canvas::OnDisable() {
    auto& r = Registry();
    std::erase_if(r, [this](const Ref<Canvas>& c) { return !c || c.get() == this; });
    // Stale draw and hit lists would otherwise outlive the canvas's enabled time.
    drawList_.clear();
    hitTargets_.clear();
}

bool Canvas::isRootCanvas() const {
    auto* t = transform();
    // The walk starts at the parent, so the canvas doesn't count itself; disabled canvases above
    // are ignored.
    for (auto* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->gameObject()->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
    return true;
}

std::vector<Canvas*> Canvas::SortedRoots() {
    auto& r = Registry();
    std::erase_if(r, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (auto& c : r)
        if (!c->worldSpace() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableSerial_ < b->enableSerial_;
    });
    return out;
}

std::vector<Canvas*> Canvas::WorldRoots() {
    auto& r = Registry();
    std::erase_if(r, [](const Ref<Canvas>& c) { return !c; });
    std::vector<Canvas*> out;
    for (auto& c : r)
        if (c->worldSpace() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c.get());
    return out;
}

}  // namespace engine::ui
