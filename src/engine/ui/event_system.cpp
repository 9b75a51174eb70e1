/*
 * Each pointer has a record in pointers_ that carries its position, hover, press and drag state
 * from one call to the next. ProcessPointer raycasts the hit lists the canvases got from their
 * last layout pass, then turns the phase into enter, exit, down, up, click and drag calls on
 * handlers at or above the hit object. Wheel events climb from the hit in the same way, while keys
 * and text go straight to the selected object. A press must begin before drags, clicks or releases
 * are reported.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine::ui {

EventSystem* EventSystem::current() {
    auto* ui = UiSystem::Get();
    return ui ? &ui->events() : nullptr;
}

Graphic* EventSystem::RaycastGraphic(glm::vec2 p) const {
    auto canvases = Canvas::SortedRoots();
    // SortedRoots runs bottom to top and hit targets are walked from the last added, so both loops
    // go backwards to meet the top-most first.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const auto& hits = (*it)->hitTargets();
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) {
            Graphic* g = h->graphic.get();
            if (!g) continue;
            // The cheap clip test comes first; a graphic scrolled out of its clip rectangle lets
            // the point fall through to what lies behind.
            if (h->clipped && !h->clip.Contains(p)) continue;
            auto* rt = g->rectTransform();
            if (!rt || !rt->ContainsScreenPoint(p)) continue;
            if (!g->HitTest(rt->ScreenToLocal(p))) continue;
            return g;
        }
    }
    return nullptr;
}

GameObject* EventSystem::Raycast(glm::vec2 p) const {
    Graphic* g = RaycastGraphic(p);
    return g ? g->gameObject() : nullptr;
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // A pointer without a record, such as a finger already lifted, is over nothing. Otherwise the
    // last known position is raycast afresh.
    if (it == pointers_.end()) return false;
    return Raycast(it->second.position) != nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selected_.get() == go) return;
    Ref<GameObject> old = selected_;
    // The new selection is stored before either callback, so OnDeselect already sees it as
    // current.
    selected_ = go;
    if (old) Execute<IDeselectHandler>(old.get(), [](IDeselectHandler& h) { h.OnDeselect(); });
    if (go) Execute<ISelectHandler>(go, [](ISelectHandler& h) { h.OnSelect(); });
}

void EventSystem::UpdateHover(PointerEventData& e, GameObject* hit) {
    GameObject* old = e.pointerEnter.get();
    if (old == hit) return;
    // Leave every object of the old chain that is not above the new hit, enter the new ones.
    auto chain = [](GameObject* g) {
        std::vector<GameObject*> v;
        for (; g;) {
            v.push_back(g);
            auto* p = g->transform()->parent();
            g = p ? p->gameObject() : nullptr;
        }
        return v;
    };
    // Moving from one child of a panel to its sibling exits the first and enters the second; the
    // panel is in both chains and hears nothing. A null hit gives an empty chain, so everything is
    // left.
    auto oldChain = chain(old), newChain = chain(hit);
    for (auto* g : oldChain)
        if (std::find(newChain.begin(), newChain.end(), g) == newChain.end())
            Execute<IPointerExitHandler>(g, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    // Exit handlers run innermost first and still see the old pointerEnter; enter handlers run
    // outermost first and see the new one.
    e.pointerEnter = hit;
    for (auto it = newChain.rbegin(); it != newChain.rend(); ++it)
        if (std::find(oldChain.begin(), oldChain.end(), *it) == oldChain.end())
            Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::ProcessPointer(int fingerId, glm::vec2 pos, PointerPhase phase) {
    // Creates the record on first use. Map references survive insertions, so e stays valid if a
    // handler brings in another pointer.
    auto& e = pointers_[fingerId];
    e.pointerId = fingerId;
    // A new press has no earlier position worth measuring from, so its delta is zero.
    e.delta = phase == PointerPhase::Began ? glm::vec2(0.0f) : pos - e.position;
    e.position = pos;
    GameObject* hit = Raycast(pos);

    switch (phase) {
        case PointerPhase::Began: {
            if (e.pressed) break;  // a repeated press of the same pointer
            UpdateHover(e, hit);
            e.pressed = true;
            e.pressPosition = pos;
            e.eligibleForClick = true;
            e.dragging = false;
            e.rawPointerPress = hit;
            // A press elsewhere than the selected object clears the selection.
            GameObject* selectable = GetEventHandler<ISelectHandler>(hit);
            // Compares the nearest select handler, so pressing a label inside the selected object
            // keeps the selection. This step only clears; it selects nothing new.
            if (selectable != selected_.get()) SetSelectedGameObject(nullptr);
            GameObject* press = ExecuteHierarchy<IPointerDownHandler>(
                hit, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            // Without a down handler the click handler takes the press, so the release can still
            // match it for a click.
            if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
            e.pointerPress = press;
            // The drag target is looked up separately: a button inside a scrolling list can take
            // the press while the list takes the drag.
            e.pointerDrag = GetEventHandler<IDragHandler>(hit);
            if (e.pointerDrag)
                Execute<IInitializePotentialDragHandler>(
                    e.pointerDrag.get(),
                    [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
            break;
        }
        case PointerPhase::Moved:
        case PointerPhase::Stationary: {
            UpdateHover(e, hit);
            if (!e.pressed) break;
            // Distance is measured from the press point, not the last position: with a threshold
            // of 10, steps of 6 and 5 pixels in one direction start the drag on the second.
            if (e.pointerDrag && !e.dragging && glm::distance(e.pressPosition, pos) >= dragThreshold) {
                Execute<IBeginDragHandler>(e.pointerDrag.get(),
                                           [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
                e.dragging = true;
                // The press turns into a drag: whatever took the press no longer gets a click.
                if (e.pointerPress && e.pointerPress != e.pointerDrag) {
                    Execute<IPointerUpHandler>(e.pointerPress.get(),
                                               [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
                    e.pointerPress = nullptr;
                }
                // Applies even when one object holds both press and drag: it keeps the press and
                // gets its OnPointerUp at release, but no click.
                e.eligibleForClick = false;
            }
            if (e.dragging && e.pointerDrag && phase == PointerPhase::Moved)
                Execute<IDragHandler>(e.pointerDrag.get(), [&](IDragHandler& h) { h.OnDrag(e); });
            break;
        }
        case PointerPhase::Ended:
        case PointerPhase::Canceled: {
            if (!e.pressed) {
                UpdateHover(e, hit);
                break;
            }
            // Order at release is up, click, end of drag. A cancel sends the up and the end of
            // drag but never the click.
            if (e.pointerPress)
                Execute<IPointerUpHandler>(e.pointerPress.get(),
                                           [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(hit);
            // Press and release must lead to the same object, so sliding off a button before
            // letting go doesn't click it.
            if (phase == PointerPhase::Ended && e.eligibleForClick && e.pointerPress &&
                e.pointerPress.get() == clickHandler) {
                ++e.clickCount;
                Execute<IPointerClickHandler>(clickHandler,
                                              [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
            }
            if (e.dragging && e.pointerDrag)
                Execute<IEndDragHandler>(e.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(e); });
            // Cleared only after the callbacks, which can still read the press and drag state from
            // the event.
            e.pressed = false;
            e.dragging = false;
            e.eligibleForClick = false;
            e.pointerPress = nullptr;
            e.rawPointerPress = nullptr;
            e.pointerDrag = nullptr;
            if (fingerId != kMousePointerId) {
                // The exits must come before the erase, which destroys the record e refers to.
                UpdateHover(e, nullptr);
                pointers_.erase(fingerId);
            } else {
                UpdateHover(e, hit);
            }
            break;
        }
    }
}

void EventSystem::ProcessScroll(glm::vec2 pos, glm::vec2 delta) {
    auto& e = pointers_[kMousePointerId];
    e.pointerId = kMousePointerId;
    e.position = pos;
    e.scrollDelta = delta;
    ExecuteHierarchy<IScrollHandler>(Raycast(pos), [&](IScrollHandler& h) { h.OnScroll(e); });
    // The wheel delta is non-zero only during the dispatch, so later events on the mouse record
    // don't carry it.
    e.scrollDelta = {0.0f, 0.0f};
}

void EventSystem::ProcessKey(UiKey key) {
    // Keys don't climb to parents: without a selection, or a handler on the selected object
    // itself, they are dropped.
    if (auto* go = selected_.get()) Execute<IKeyHandler>(go, [&](IKeyHandler& h) { h.OnKey(key); });
}

void EventSystem::ProcessText(const std::string& utf8) {
    if (auto* go = selected_.get())
        Execute<ITextInputHandler>(go, [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::Reset() {
    // Drops all state silently: no exit, up, end-of-drag or deselect calls are sent.
    pointers_.clear();
    selected_ = nullptr;
}

}  // namespace engine::ui
