#pragma once
// An on/off switch; its graphic (a check mark) shows while it is on. Toggles of one group allow
// only one to be on.
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
    ENGINE_TYPE(Toggle, Selectable)
  public:
    Ref<Graphic> graphic;
    Ref<ToggleGroup> group;
    UiEvent<bool> onValueChanged;

    void Serialize(Archive& a) override;
    void OnEnable() override;
    void OnPointerClick(PointerEventData& e) override;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void UpdateGraphic();
    bool isOn_ = true;
};

class ToggleGroup : public Behaviour {
    ENGINE_TYPE(ToggleGroup, Behaviour)
  public:
    bool allowSwitchOff = false;
    void Serialize(Archive& a) override;
    // Turns the other toggles of the group off.
    void NotifyToggleOn(Toggle* toggle, bool notify);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> Toggles() const;
};

}  // namespace engine::ui
