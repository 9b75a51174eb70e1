#pragma once
// One family member on the game-over screen: lit when the member was collected in this run.
#include "actors/family/family_member_data.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

class GameOver_FamilyElement : public engine::Behaviour {
    ENGINE_TYPE(GameOver_FamilyElement, engine::Behaviour)
  public:
    engine::Ref<FamilyMemberData> _data;
    engine::Ref<engine::ui::Image> _icon;

    bool isActive() const { return _isActive; }
    // Whether the player holds this element's member now (what Start lights it by).
    bool Collected() const;

    void Start() override;
    void Serialize(engine::Archive& a) override;

  private:
    bool _isActive = false;
};
