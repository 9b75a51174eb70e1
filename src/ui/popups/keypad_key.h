#pragma once
// One key of the keypad popup: a click (or the matching key of the keyboard, through the popup)
// raises `keyPressedEvent` with what the key enters.
#include <string>

#include "common/utility/secure_event.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"

class Keypad_Key : public engine::Behaviour {
    ENGINE_TYPE(Keypad_Key, engine::Behaviour)
  public:
    std::string _key;
    engine::Ref<engine::ui::Button> _button;
    Orvak::Common::Utility::StringEvent keyPressedEvent;

    const std::string& key() const { return _key; }
    // Binds the button's click to Press (once).
    void Init();
    void Press();

    void Serialize(engine::Archive& a) override;

  private:
    int _clickListener = 0;
};
