/*
 * Ties a door and its lamps to one wire door number. Start records the lamps' resting colours,
 * shows the locked state and subscribes to the registry's unlock event; Received then opens the
 * door, at most once for each receiver. Start also calls Received itself, to catch up on an unlock
 * that came earlier.
 */
#include "world/puzzles/unlock_receiver_wire_code.h"

#include <fmt/format.h>

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/render/material.h"
#include "world/doors/door_codes.h"

ENGINE_REGISTER_TYPE(UnlockReceiver_WireCode);

void UnlockReceiver_WireCode::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_door", _door);
    a("_doorNumber", _doorNumber);
    a("_eventsToTrigger", _eventsToTrigger);
    a("_doorNumberTexts", _doorNumberTexts);
    a("_greenLights", _greenLights);
    a("_redLights", _redLights);
}

std::string UnlockReceiver_WireCode::Who() const {
    return fmt::format("UnlockReceiver_WireCode \"{}\"", gameObject()->name());
}

void UnlockReceiver_WireCode::Start() {
    SetDoorNumber(_doorNumber);
    if (_doorNumber < 0 || _doorNumber >= DoorCodes::_maxWireCodes)
        engine::Log::Error("{}: wire door number {} is outside 0-4; the door stays locked", Who(),
                           _doorNumber);
    DoorCodes::wireCodeUnlockedEvent().AddListener(this, &UnlockReceiver_WireCode::Received);
    auto first = [](const std::vector<engine::Ref<engine::Renderer>>& lamps) -> engine::Renderer* {
        for (const auto& lamp : lamps)
            if (auto* r = lamp.get()) return r;
        return nullptr;
    };
    // The colour must be read before SetReceiverState first runs, because that call overwrites the
    // lamps. A resting red of 0.3 is lit at 0.3 * 15 = 4.5; read back afterwards, it would be
    // taken as the new base and lit at 67.5. The first lamp present speaks for its whole list, and
    // with none the default colour stays.
    if (auto* green = first(_greenLights))
        _cachedGreenColor = green->material()->GetColor(engine::Material::kEmissionColor);
    else
        engine::Log::Error("{}: no green lamp", Who());
    if (auto* red = first(_redLights))
        _cachedRedColor = red->material()->GetColor(engine::Material::kEmissionColor);
    else
        engine::Log::Error("{}: no red lamp", Who());
    SetReceiverState(false);
    // A door whose number was unlocked before this receiver started still opens.
    if (DoorCodes::generated() && _doorNumber >= 0 && _doorNumber < DoorCodes::_maxWireCodes)
        Received(_doorNumber);
}

void UnlockReceiver_WireCode::SetDoorNumber(int number) {
    _doorNumber = number;
    for (auto& label : _doorNumberTexts)
        if (auto* text = label.get()) text->text = std::to_string(number + 1);
}

void UnlockReceiver_WireCode::SetReceiverState(bool unlocked) {
    for (auto& lamp : _greenLights)
        if (auto* r = lamp.get())
            r->material()->SetColor(engine::Material::kEmissionColor,
                                    unlocked ? _cachedGreenColor * kLitFactor : _cachedGreenColor);
    for (auto& lamp : _redLights)
        if (auto* r = lamp.get())
            r->material()->SetColor(engine::Material::kEmissionColor,
                                    unlocked ? _cachedRedColor : _cachedRedColor * kLitFactor);
}

// The registry is asked as well as the number compared, which lets Start call this without knowing
// whether the door is unlocked.
void UnlockReceiver_WireCode::Received(int doorNumber) {
    // Only this door's own number opens it: doors sharing a wire code stay shut.
    if (_unlocked || doorNumber != _doorNumber || !DoorCodes::WireDoorUnlocked(_doorNumber, Who())) return;
    // Set before the door and the triggers run, so a repeated notice returns early and the events
    // are not executed twice.
    _unlocked = true;
    if (auto* door = _door.get()) {
        door->Unlock();
        if (!door->open) door->TryToOpen();
    }
    SetReceiverState(true);
    Orvak::Common::GameEvents::GameEventManager::Execute(_eventsToTrigger);
}
