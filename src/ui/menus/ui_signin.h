#pragma once
// The panel shown when a games-service sign-in failed: its button tries again and removes it.
#include "engine/ui/button.h"
#include "ui/menus/ui_menu.h"

class UI_Signin : public UI_Menu {
    ENGINE_TYPE(UI_Signin, UI_Menu)
  public:
    engine::Ref<engine::ui::Button> _signinButton;

    void Signin();
    void Close() override;

    void Awake() override;
    void Serialize(engine::Archive& a) override;
};
