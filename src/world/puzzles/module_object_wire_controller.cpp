/*
 * Keeps the state of a single wire in three flags: populated, active and cut. InitWire fills it,
 * SetWireState switches it with the cover, and CutWire spends it until ClearWire makes it whole
 * again.
 */
#include "world/puzzles/module_object_wire_controller.h"

#include "engine/core/archive.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(ModuleObject_WireController);

void ModuleObject_WireController::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_symbol", _symbol);
    a("_collider", _collider);
    a("_wireFull", _wireFull);
    a("_wireSnipped", _wireSnipped);
    a("_sparkOneShotFx", _sparkOneShotFx);
    a("_sparkLoopFx", _sparkLoopFx);
}

void ModuleObject_WireController::InitWire(int wireIndex, const engine::ui::SpriteRef& sprite) {
    ClearWire();
    if (auto* img = _symbol.get()) img->sprite = sprite;
    _populated = true;
    _wireActive = true;
    _wireIndex = wireIndex;
}

void ModuleObject_WireController::SetWireState(bool state) {
    _wireActive = state && _populated && !_cut;
}

// Restores the intact model and the collider that CutWire switched off. The old code, sprite and
// listeners stay in place; the cleared flags are what keep the wire from being cut.
void ModuleObject_WireController::ClearWire() {
    if (auto* go = _wireFull.get()) go->SetActive(true);
    if (auto* go = _wireSnipped.get()) go->SetActive(false);
    if (auto* go = _sparkLoopFx.get()) go->SetActive(false);
    if (auto* c = _collider.get()) c->setEnabled(true);
    _populated = false;
    _wireActive = false;
    _cut = false;
}

void ModuleObject_WireController::CutWire() {
    if (!_wireActive) return;
    _wireActive = false;
    _cut = true;
    // Both flags are set before the event, so a listener that calls SetWireState(true) cannot
    // revive this wire.
    wireSelected.Invoke(_wireIndex);
    if (auto* go = _wireFull.get()) go->SetActive(false);
    if (auto* go = _wireSnipped.get()) go->SetActive(true);
    if (auto* c = _collider.get()) c->setEnabled(false);
    if (auto* fx = _sparkOneShotFx.get()) fx->Play();
    if (auto* go = _sparkLoopFx.get()) go->SetActive(true);
}
