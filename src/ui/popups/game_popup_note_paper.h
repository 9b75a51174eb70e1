#pragma once
// A note found in the house: a keypad code's letter and digits, the symbol of a wire box's right
// wire, or a joke.
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "ui/popups/game_popup.h"
#include "world/puzzles/wire_box_symbol_database.h"

enum class HiddenMessageType { pinCode = 0, symbol = 1, joke = 2 };

class GamePopup_NotePaper : public GamePopup {
    ENGINE_TYPE(GamePopup_NotePaper, GamePopup)
  public:
    static constexpr const char* kJoke = "Look Behind You";

    HiddenMessageType _messageType = HiddenMessageType::joke;
    engine::Ref<WireBox_SymbolDatabase> _symbolDatabase;
    int _doorIndex = 0;
    engine::Ref<engine::ui::Text> _text;
    engine::Ref<engine::ui::Image> _symbolImage;

    void Start() override;
    void Serialize(engine::Archive& a) override;
};
