#pragma once
// What the event system tells UI components about pointers and keys. A component receives an
// event by implementing the interface; the event goes to the first object, from the one under
// the pointer up through its parents, that has an enabled component implementing it.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

enum class UiKey { Backspace, Delete, Enter, Escape, Tab, Left, Right, Home, End };

struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
    glm::vec2 delta{0.0f};
    glm::vec2 pressPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};
    Ref<GameObject> pointerEnter;  // hovered object (the graphic hit)
    Ref<GameObject> pointerPress;  // object that took the press
    Ref<GameObject> rawPointerPress;
    Ref<GameObject> pointerDrag;  // object that takes drags
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
};

struct IEventHandler {
    virtual ~IEventHandler() = default;
};
struct IPointerEnterHandler : virtual IEventHandler {
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler : virtual IEventHandler {
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler : virtual IEventHandler {
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler : virtual IEventHandler {
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler : virtual IEventHandler {
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler : virtual IEventHandler {
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler : virtual IEventHandler {
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler : virtual IEventHandler {
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler : virtual IEventHandler {
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler : virtual IEventHandler {
    virtual void OnScroll(PointerEventData& e) = 0;
};
struct ISelectHandler : virtual IEventHandler {
    virtual void OnSelect() = 0;
};
struct IDeselectHandler : virtual IEventHandler {
    virtual void OnDeselect() = 0;
};
// Keys and typed text, for the selected object (input fields).
struct IKeyHandler : virtual IEventHandler {
    virtual void OnKey(UiKey key) = 0;
};
struct ITextInputHandler : virtual IEventHandler {
    virtual void OnTextInput(const std::string& utf8) = 0;
};

}  // namespace engine::ui
