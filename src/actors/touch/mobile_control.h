#pragma once
// Base of the on-screen touch controls. A control captures a finger that begins inside its
// rectangle and keeps it until the finger leaves the screen; the static registry gives each finger
// to one control at a time. The mouse's left button is finger 0 (engine::Input), so the same path
// runs on every platform. MobileControlSystem evaluates the controls after each frame; the input
// controllers read their flags during the next.
#include <map>

#include "common/spine/game_state.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/touch.h"
#include "engine/ui/rect_transform.h"

class MobileControl : public engine::Behaviour {
    ENGINE_TYPE(MobileControl, engine::Behaviour)
  public:
    GameState::GameStatePicker _gameStatePicker{GameState::State::Gameplay, GameState::MenuSubstate::Splash,
                                                GameState::GameplaySubstate::FreeRoam,
                                                GameState::ExternalSubstate::Ad};
    engine::Ref<engine::ui::RectTransform> _rectangle;

    bool up() const { return _up; }
    bool onUp() const { return _onUp; }
    bool down() const { return _down; }
    bool onDown() const { return _onDown; }
    bool touched() const { return _touched; }
    int currentTouchIndex() const { return _currentTouchIndex; }
    glm::vec2 touchPos() const { return _touchPos; }

    // Shows or hides the control's object and its rectangle's; hiding also lifts it.
    virtual void SetActive(bool active);
    // Evaluates the control when it may take input, else lifts it.
    virtual void UpdateControl();
    virtual bool CanAcceptInput();
    virtual void EvaluateInput();
    // Follows `fingerIndex` without registering it (a multi-button pressing its members).
    virtual void ForceOnDown(int fingerIndex);
    virtual void OnDown();
    virtual void Down();
    virtual void OnUp();
    virtual void Up();
    virtual void ResetInput();

    static bool FingerIDInUse(int fingerID);
    static void RegisterFingerID(int fingerID, MobileControl* mobileControl);
    static void DeregisterFingerID(int fingerID);
    static void ClearAllFingerIDs();
    // The current touch of that finger; fingerId -1 when it is not on the screen.
    static engine::Touch GetTouchByFingerID(int fingerID);
    // The control that owns the finger, or null.
    static MobileControl* FingerOwner(int fingerID);

    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  protected:
    // The screen point lies in the rectangle (brought into its local space).
    bool Contains(glm::vec2 screenPoint) const;

    bool _touched = false;
    glm::vec2 _touchPos{0.0f};
    int _currentTouchIndex = -1;
    bool _up = true;
    bool _onUp = false;
    bool _down = false;
    bool _onDown = false;

  private:
    static std::map<int, engine::Ref<MobileControl>>& UsedFingerIDs();
};
