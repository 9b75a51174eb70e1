/*
 * Deals wire codes and symbols onto the wires and turns each cut into a delayed verdict. When
 * DoorCodes has its codes, InitWireBox gives one wire the door's own code and the others different
 * ones; a cut comes back through the wire's wireSelected event to WireSelected, which starts
 * WireCutRoutine. The handle _wireCutRoutine doubles as the pending flag: while it runs, opening
 * the cover leaves the wires dead and no second verdict starts. It must therefore be reset
 * wherever the routine ends or is stopped.
 */
#include "world/puzzles/module_object_wire_box.h"

#include <algorithm>

#include <fmt/format.h>

#include "common/game_events/game_event_manager.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/random.h"
#include "engine/render/material.h"
#include "systems/audio/fmod_event_manager.h"
#include "world/doors/door_codes.h"
#include "world/puzzles/interactable_wire_box_door.h"
#include "world/puzzles/module_object_wire_controller.h"

ENGINE_REGISTER_TYPE(ModuleObject_WireBox);

// Only scene settings are archived. The progress in _solved, _open and _queuedSuccess is not, so a
// loaded box starts closed and unsolved.
void ModuleObject_WireBox::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_doorNumber", _doorNumber);
    a("_eventsToTriggerOnFail", _eventsToTriggerOnFail);
    a("_wireboxDoorSAnim", _wireboxDoorSAnim);
    a("_doorNumberText", _doorNumberText);
    a("_symbolDatabase", _symbolDatabase);
    a("_wireControllers", _wireControllers);
    a("_alarmFx", _alarmFx);
    a("_cutWireSFXString", _cutWireSFXString);
    a("_successSFXString", _successSFXString);
    a("_failSFXString", _failSFXString);
    a("_doorHingeSFXString", _doorHingeSFXString);
    a("_greenLights", _greenLights);
    a("_redLights", _redLights);
    a("_greenColorOff", _greenColorOff);
    a("_greenColorOn", _greenColorOn);
    a("_redColorOff", _redColorOff);
    a("_redColorOn", _redColorOn);
    a("_waitTime", _waitTime);
    a("_failWaitTime", _failWaitTime);
    a("_loopingAlarm", _loopingAlarm);
    a("_wireboxDoor", _wireboxDoor);
}

std::string ModuleObject_WireBox::Who() const {
    return fmt::format("ModuleObject_WireBox \"{}\"", gameObject()->name());
}

void ModuleObject_WireBox::Awake() {
    // Scene data is checked here, before the first code generation can fill the wires.
    for (float* t : {&_waitTime, &_failWaitTime})
        if (*t <= 0.0f) {
            engine::Log::Error("{}: {} is {} s; it passes at once", Who(),
                               t == &_waitTime ? "_waitTime" : "_failWaitTime", *t);
            *t = 0.0f;
        }
    if (_wireControllers.size() > static_cast<size_t>(kMaxWires)) {
        // Only four distinct wire codes exist: the wires past the fourth are never given one.
        engine::Log::Error("{}: {} wires; only the first {} are used", Who(), _wireControllers.size(),
                           kMaxWires);
        // This has to come before the resize: once dropped from the list, these wires are out of
        // reach of every later loop over _wireControllers.
        for (size_t i = kMaxWires; i < _wireControllers.size(); ++i)
            if (auto* wire = _wireControllers[i].get()) wire->ClearWire();
        _wireControllers.resize(kMaxWires);
    }
    // Door numbers count from 0 in code and from 1 on the label, so door 0 reads "1".
    if (auto* text = _doorNumberText.get()) text->text = std::to_string(_doorNumber + 1);
    SetReceiverState(false);
    DoorCodes::doorCodesGeneratedEvent().AddListener(this, &ModuleObject_WireBox::InitWireBox);
    // The listener covers later generations; this call covers codes that existed before the box
    // woke, whose event it has missed.
    if (DoorCodes::generated()) InitWireBox();
}

void ModuleObject_WireBox::SetReceiverState(bool unlocked) {
    for (auto& lamp : _greenLights)
        if (auto* r = lamp.get())
            r->material()->SetColor(engine::Material::kEmissionColor,
                                    unlocked ? _greenColorOn : _greenColorOff);
    for (auto& lamp : _redLights)
        if (auto* r = lamp.get())
            r->material()->SetColor(engine::Material::kEmissionColor, unlocked ? _redColorOff : _redColorOn);
}

void ModuleObject_WireBox::InitWireBox() {
    // A new set of codes starts the box afresh; the wires of the old set are cleared first.
    if (_wireCutRoutine) StopCoroutine(_wireCutRoutine);
    _wireCutRoutine = engine::Coroutine();
    _solved = false;
    _queuedSuccess = false;
    SetReceiverState(false);
    // A verdict stopped above may have been in its penalty, with the cover disabled; the routine
    // can no longer re-enable it, so it is done here.
    if (auto* cover = _wireboxDoor.get()) cover->_interactable = true;
    for (auto& ref : _wireControllers)
        if (auto* wire = ref.get()) wire->ClearWire();

    const int correct = DoorCodes::WireCode(_doorNumber, Who());
    if (correct < 0) return;  // refused and logged: no wire carries a code, the door stays locked
    const int wires = static_cast<int>(_wireControllers.size());
    std::vector<int> codes{correct};
    std::vector<int> others;
    for (int c = 0; c < kMaxWires; ++c)
        if (c != correct) others.push_back(c);
    // Draws the wrong codes without repeats, so exactly one code in the list is right. With three
    // wires and correct code 2, others starts as {0, 1, 3}; k = 1 takes code 1, leaving {0, 3},
    // then k = 0 takes code 0, giving codes {2, 1, 0}. At most three draws are made from at least
    // three candidates, so others cannot run out.
    while (static_cast<int>(codes.size()) < wires) {
        const int k = engine::Random::Range(0, static_cast<int>(others.size()));
        codes.push_back(others[static_cast<size_t>(k)]);
        others.erase(others.begin() + k);
    }
    auto* db = _symbolDatabase.get();
    if (!db) {
        engine::Log::Error("{}: no _symbolDatabase; the door stays locked", Who());
        return;
    }
    std::vector<engine::ui::SpriteRef> symbols;
    for (int i = 0; i < wires; ++i) {
        // The wire code is also the symbol's index within the door's set. All symbols are looked
        // up before any wire is filled, so a missing one leaves the whole box unpopulated rather
        // than half dealt.
        symbols.push_back(db->ReturnSymbol(_doorNumber, codes[static_cast<size_t>(i)]));
        if (!symbols.back()) {
            engine::Log::Error("{}: wire code {} has no symbol; the door stays locked", Who(),
                               codes[static_cast<size_t>(i)]);
            return;
        }
    }
    // The codes go onto the wires in a random order, so the right one sits anywhere.
    std::vector<int> order;
    for (int i = 0; i < wires; ++i)
        order.push_back(i);
    for (int i = 0; i < wires; ++i) {
        // A shuffle in place: slot i swaps with a random slot from i onward, so slots already
        // dealt are not touched again and each wire gets one code.
        const int k = engine::Random::Range(i, wires);
        std::swap(order[static_cast<size_t>(i)], order[static_cast<size_t>(k)]);
        auto* wire = _wireControllers[static_cast<size_t>(order[static_cast<size_t>(i)])].get();
        if (!wire) continue;
        wire->InitWire(codes[static_cast<size_t>(i)], symbols[static_cast<size_t>(i)]);
        wire->wireSelected.AddListener(this, &ModuleObject_WireBox::WireSelected);
        // Which symbol each wire shows, by the wire's path under the box, so a scripted run finds
        // the wire its note's symbol names.
        std::string at = wire->gameObject()->name();
        // Builds the path upwards by putting each parent's name in front, stopping below the box
        // itself; a wire directly under the box is logged by its bare name.
        for (auto* t = wire->transform()->parent(); t && t != transform(); t = t->parent())
            at = t->gameObject()->name() + "/" + at;
        engine::Log::Info("{} wire {} is {}", gameObject()->name(),
                          WireBox_SymbolDatabase::NameOf(symbols[static_cast<size_t>(i)]), at);
    }
    // Behind a closed cover the wires cannot be cut.
    SetWiresActive(_open);
}

// Passing true wakes only populated, uncut wires, because SetWireState checks both.
void ModuleObject_WireBox::SetWiresActive(bool state) {
    for (auto& ref : _wireControllers)
        if (auto* wire = ref.get()) wire->SetWireState(state);
}

void ModuleObject_WireBox::UseWireBox() {
    PlayOneShot(_doorHingeSFXString);
    if (_open)
        CloseBox();
    else
        OpenBox();
}

void ModuleObject_WireBox::OpenBox() {
    if (auto* anim = _wireboxDoorSAnim.get()) anim->Play();
    // A pending verdict keeps the wires dead until it is given.
    SetWiresActive(!_wireCutRoutine.running());
    _open = true;
}

void ModuleObject_WireBox::CloseBox() {
    if (auto* anim = _wireboxDoorSAnim.get()) anim->PlayReverse();
    SetWiresActive(false);
    _open = false;
}

// Runs inside the wire's CutWire, which has already marked that wire as cut. The right code is
// read afresh from DoorCodes, and a negative one, meaning refused, can never match.
void ModuleObject_WireBox::WireSelected(int wireCode) {
    const int correct = DoorCodes::WireCode(_doorNumber, Who());
    engine::Log::Debug("wire selected: {} | correct wire: {}", wireCode, correct);
    PlayOneShot(_cutWireSFXString);
    const bool success = correct >= 0 && wireCode == correct;
    if (_wireCutRoutine.running()) {
        // No second verdict runs, but a right wire is never lost: it is judged after this one.
        if (success) _queuedSuccess = true;
        return;
    }
    SetWiresActive(false);
    StartWireCutRoutine(success);
}

void ModuleObject_WireBox::StartWireCutRoutine(bool success) {
    if (_wireCutRoutine.running()) return;
    _wireCutRoutine = StartCoroutine(WireCutRoutine(success));
}

// Gives the verdict and, if it is wrong, runs the penalty. With the default times a wrong cut
// closes the cover after 1 s, sounds the alarm at 2 s and frees the cover at 8 s. A right code
// queued during the first wait turns this verdict into a success; one queued during the penalty
// gets its own run at the end. Once the box is solved, a wrong cut brings no penalty.
engine::Routine ModuleObject_WireBox::WireCutRoutine(bool success) {
    if (_waitTime > 0.0f) co_await engine::WaitForSeconds{_waitTime};
    if (success || _queuedSuccess) {
        _queuedSuccess = false;
        DoorCodes::UnlockWireCode(_doorNumber);
        engine::Log::Debug("Success");
        _solved = true;
        SetReceiverState(true);
        PlayOneShot(_successSFXString);
        SetWiresActive(_open);
        _wireCutRoutine = engine::Coroutine();
        co_return;
    }
    if (!_solved) {
        engine::Log::Debug("fail");
        PlayOneShot(_failSFXString);
        CloseBox();
        auto* cover = _wireboxDoor.get();
        if (cover) cover->_interactable = false;
        if (_waitTime > 0.0f) co_await engine::WaitForSeconds{_waitTime};
        Orvak::Common::GameEvents::GameEventManager::Execute(_eventsToTriggerOnFail);
        if (auto* fx = _alarmFx.get()) fx->Play();
        if (auto* alarm = _loopingAlarm.get()) alarm->Play(_failWaitTime);
        if (_failWaitTime > 0.0f) co_await engine::WaitForSeconds{_failWaitTime};
        // The reference is resolved again because the cover may have gone away during the waits,
        // which would leave the earlier pointer stale.
        if ((cover = _wireboxDoor.get())) cover->_interactable = true;
    }
    // The handle is reset first, since StartWireCutRoutine returns at once while it still counts
    // as running.
    _wireCutRoutine = engine::Coroutine();
    if (_queuedSuccess) StartWireCutRoutine(true);
}

void ModuleObject_WireBox::PlayOneShot(const std::string& path) const {
    if (!path.empty()) FMODEventManager::PlayOneShot(path, gameObject());
}
