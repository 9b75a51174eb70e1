#pragma once
// The multitool wheel: one icon per slot (the module's icon, a grey lock beyond the unlocked
// slots, nothing for an open slot), a spinner turning to the selected slot and the icon of the
// module in use.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

class Actor_MultiTool;
class ModuleSlot;
class MultiToolModuleData;

class HUD_Multitool : public engine::Behaviour {
    ENGINE_TYPE(HUD_Multitool, engine::Behaviour)
  public:
    static constexpr glm::vec4 kLockedColour{0.5f, 0.5f, 0.5f, 1.0f};

    engine::Ref<engine::ui::Image> _useModule;
    std::vector<engine::Ref<engine::ui::Image>> _icons;
    engine::ui::SpriteRef _lockIcon;
    engine::Ref<engine::ui::RectTransform> _selectionSpinner;
    std::vector<float> _spinnerRotations;
    float _smoothSpeed = 10.0f;

    float smoothAngle() const { return _smoothAngle; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void RefreshSlots();
    void OnPickedUp(const ModuleSlot& slot);
    void OnDropped(const ModuleSlot& slot);
    void OnChanged(MultiToolModuleData* oldData, MultiToolModuleData* newData);
    bool SlotShown(const ModuleSlot& slot) const;

    engine::Ref<Actor_MultiTool> _multiTool;
    float smoothVelocity = 0.0f;
    float _smoothAngle = 0.0f;
};
