#pragma once
// A button whose press also presses its member controls with the same finger; each member then
// follows that finger on its own until it lifts.
#include <vector>

#include "actors/touch/mobile_button.h"

class Mobile_ButtonMulti : public Mobile_Button {
    ENGINE_TYPE(Mobile_ButtonMulti, Mobile_Button)
  public:
    std::vector<engine::Ref<MobileControl>> _multihitButtons;

    void OnDown() override;
    void OnUp() override;
    void Serialize(engine::Archive& a) override;
};
