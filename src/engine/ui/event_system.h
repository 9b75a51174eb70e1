#pragma once
// Routes pointers (mouse and touches) and keys to UI components. Input code feeds it:
//   ProcessPointer(fingerId, position, phase)  positions in screen pixels, origin bottom-left;
//                                              the mouse is kMousePointerId and keeps hovering
//                                              between presses, touches leave on release
//   ProcessScroll, ProcessKey, ProcessText     wheel, keys and typed text (to the selected field)
// The pointer goes to the top-most raycast target: the last-drawn graphic of the top-most canvas
// under it. A target without a handler (a popup's backdrop) swallows the event, so a modal panel
// blocks whatever lies behind it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/ui/pointer_handlers.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace engine::ui {

class Graphic;

class EventSystem {
  public:
    static constexpr int kMousePointerId = -1;

    // The running UI's event system; null without a UI subsystem.
    static EventSystem* current();

    void ProcessPointer(int fingerId, glm::vec2 screenPos, PointerPhase phase);
    void ProcessScroll(glm::vec2 screenPos, glm::vec2 delta);
    void ProcessKey(UiKey key);
    void ProcessText(const std::string& utf8);

    // The object of the top-most raycast target at a point (null: nothing of the UI there).
    GameObject* Raycast(glm::vec2 screenPos) const;
    Graphic* RaycastGraphic(glm::vec2 screenPos) const;
    // Whether the pointer (a finger id, or the mouse) is over a UI element now.
    bool IsPointerOverGameObject(int pointerId = kMousePointerId) const;

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    void SetSelectedGameObject(GameObject* go);

    float dragThreshold = 10.0f;  // pixels before a press becomes a drag
    // Called with true when a text field wants typed text, false when it no longer does.
    std::function<void(bool)> onTextInputWanted;

    // The first object from `go` up through its parents with an enabled handler of type H.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go);
    // Calls `fn` on every enabled handler of type H of the first such object; returns it.
    template <class H, class F>
    static GameObject* ExecuteHierarchy(GameObject* go, F&& fn);
    template <class H, class F>
    static bool Execute(GameObject* go, F&& fn);

    void Reset();

  private:
    void UpdateHover(PointerEventData& e, GameObject* hit);
    std::map<int, PointerEventData> pointers_;
    Ref<GameObject> selected_;
};

}  // namespace engine::ui

#include "engine/ui/event_system_inl.h"
