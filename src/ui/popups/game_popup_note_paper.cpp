/*
 * Fills the note once, on Start, by its message type: a pin code is written as text, a symbol is
 * shown as a picture, and the rest get the joke. Codes and wires come from DoorCodes by door
 * index, with the note's own name passed along. Both the text and the image may be absent.
 */
#include "ui/popups/game_popup_note_paper.h"

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(GamePopup_NotePaper);

void GamePopup_NotePaper::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_messageType", _messageType);
    a("_symbolDatabase", _symbolDatabase);
    a("_doorIndex", _doorIndex);
    a("_text", _text);
    a("_symbolImage", _symbolImage);
}

void GamePopup_NotePaper::Start() {
    GamePopup::Start();
    const std::string who = "GamePopup_NotePaper \"" + gameObject()->name() + "\"";
    auto* text = _text.get();
    auto* image = _symbolImage.get();
    // A null sprite switches the whole image object off, which is how the pin case hides the
    // picture.
    auto showSymbol = [image](engine::ui::SpriteRef sprite) {
        if (!image) return;
        image->sprite = std::move(sprite);
        image->gameObject()->SetActive(static_cast<bool>(image->sprite));
    };
    switch (_messageType) {
        case HiddenMessageType::pinCode: {
            auto code = DoorCodes::Code(_doorIndex, who);
            // Letter B with digits 1234 reads B1234; with no code the text is emptied.
            if (text) text->text = code ? code->idLetter + code->code : std::string();
            showSymbol({});
            // What the player reads, so a scripted run can type it as a player would.
            if (code)
                engine::Log::Info("{}: pin {} reads {} under the letter {}", who, _doorIndex, code->code,
                                  code->idLetter);
            break;
        }
        case HiddenMessageType::symbol: {
            const int wire = DoorCodes::WireCode(_doorIndex, who);
            auto* db = _symbolDatabase.get();
            if (!db) engine::Log::Error("{}: no symbol database", who);
            // A negative wire or a null database gives a null sprite, so no symbol is logged and
            // the image is hidden.
            auto symbol = wire >= 0 && db ? db->ReturnSymbol(_doorIndex, wire) : engine::ui::SpriteRef{};
            if (symbol)
                engine::Log::Info("{}: symbol {} reads {}", who, _doorIndex,
                                  WireBox_SymbolDatabase::NameOf(symbol));
            showSymbol(std::move(symbol));
            if (text) text->text.clear();
            break;
        }
        // A type value outside the enum also ends up as the joke.
        default:
            if (text) text->text = kJoke;
            break;
    }
}
