/*
 * Keeps three flags, for pointer inside, pointer down and selected, and derives the visual state
 * from them on demand. Event handlers mostly just set flags; LateUpdate then applies the matching
 * tint or sprite, so a change to interactable or to a canvas group above is picked up without
 * notification. Enabling, disabling and pressing apply the look at once instead of fading.
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"

namespace engine::ui {

ENGINE_REGISTER_TYPE(Selectable);

void ColorBlock::Serialize(Archive& a) {
    a("normalColor", normalColor);
    a("highlightedColor", highlightedColor);
    a("pressedColor", pressedColor);
    a("selectedColor", selectedColor);
    a("disabledColor", disabledColor);
    a("colorMultiplier", colorMultiplier);
    a("fadeDuration", fadeDuration);
}

void SpriteState::Serialize(Archive& a) {
    a("highlightedSprite", highlightedSprite);
    a("pressedSprite", pressedSprite);
    a("selectedSprite", selectedSprite);
    a("disabledSprite", disabledSprite);
}

void Selectable::Serialize(Archive& a) {
    Super::Serialize(a);
    a("interactable", interactable);
    a("transition", transition);
    a("targetGraphic", targetGraphic);
    a("colors", colors);
    a("spriteState", spriteState);
}

void Selectable::Awake() {
    if (!targetGraphic.assigned()) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    ApplyTransition(true);
}

void Selectable::OnDisable() {
    // Cleared so that a press or hover from before does not reappear on enabling.
    pointerInside_ = pointerDown_ = false;
    if (selected_) {
        selected_ = false;
        // Drops the event system's selection only if it is still this object, leaving another
        // object's selection alone.
        if (auto* es = EventSystem::current(); es && es->currentSelectedGameObject() == gameObject())
            es->SetSelectedGameObject(nullptr);
    }
    ApplyTransition(true);
}

void Selectable::LateUpdate() {
    ApplyTransition(false);
}

// Walks from this object to the root. The first enabled group that forbids interaction decides;
// one with ignoreParentGroups ends the walk, so a forbidding group higher up has no effect. A
// group that has both set still forbids.
bool Selectable::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* g = gameObject(); g;) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!cg->interactable) return false;
            if (cg->ignoreParentGroups) return true;
        }
        auto* p = g->transform()->parent();
        g = p ? p->gameObject() : nullptr;
    }
    return true;
}

// The order of the tests is the precedence. A press outlasts the pointer leaving, since only
// release or disabling clears it, and hovering a selected element shows Highlighted.
Selectable::State Selectable::currentState() const {
    if (!IsInteractable()) return State::Disabled;
    if (pointerDown_) return State::Pressed;
    if (selected_ && !pointerInside_) return State::Selected;
    if (pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Selectable::ApplyTransition(bool instant) {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    // currentState would report Disabled for an inactive component, so Normal is chosen here
    // instead.
    State s = isActiveAndEnabled() ? currentState() : State::Normal;
    if (transition == Transition::ColorTint) {
        glm::vec4 target = s == State::Disabled      ? colors.disabledColor
                           : s == State::Pressed     ? colors.pressedColor
                           : s == State::Highlighted ? colors.highlightedColor
                           : s == State::Selected    ? colors.selectedColor
                                                     : colors.normalColor;
        // The multiplier scales alpha along with the colour.
        target *= colors.colorMultiplier;
        if (instant || colors.fadeDuration <= 0.0f) {
            tint_ = target;
        } else {
            // Each channel moves at a fixed speed, so fadeDuration is the time for a full change
            // of 1. With 0.1 s and a 0.016 s frame the step is 0.16, and going from 1 to 0.78
            // takes two frames.
            float step = Time::unscaledDeltaTime() / colors.fadeDuration;
            for (int i = 0; i < 4; ++i)
                tint_[i] = tint_[i] + std::clamp(target[i] - tint_[i], -step, step);
        }
        g->transitionTint = tint_;
    } else {
        // White removes any tint left from an earlier ColorTint setting.
        g->transitionTint = glm::vec4(1.0f);
    }
    if (auto* img = dynamic_cast<Image*>(g)) {
        if (transition == Transition::SpriteSwap) {
            // Normal yields an empty reference, which takes the override away again.
            const SpriteRef& swap = s == State::Disabled      ? spriteState.disabledSprite
                                    : s == State::Pressed     ? spriteState.pressedSprite
                                    : s == State::Highlighted ? spriteState.highlightedSprite
                                    : s == State::Selected    ? spriteState.selectedSprite
                                                              : SpriteRef();
            img->overrideSprite = swap;
        } else {
            // Runs on every update, so an overrideSprite set on the target by other code does not
            // last.
            img->overrideSprite = SpriteRef();
        }
    }
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
}
void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pointerDown_ = true;
    if (auto* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
    // Shows the press at once, so even a quick click is visible; the release fades in LateUpdate.
    ApplyTransition(true);
}
// Does not ask IsInteractable: a press must end even if interaction was switched off meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
}
void Selectable::OnSelect() {
    selected_ = true;
}
void Selectable::OnDeselect() {
    selected_ = false;
}

}  // namespace engine::ui
