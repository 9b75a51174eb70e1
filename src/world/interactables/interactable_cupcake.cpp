/*
 * Carries a cupcake from its first frame to its removal: it lists itself as bait, can be taken
 * into the inventory, and splats when it hits something fast enough. Taking it destroys the
 * object, while a splat only adds an effect and a sound and leaves the cupcake where it is.
 */
#include "world/interactables/interactable_cupcake.h"

#include <glm/geometric.hpp>

#include "common/utility/extra_math.h"
#include "engine/audio/audio_engine.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "systems/inventory/inventory.h"
#include "systems/inventory/powerup_data.h"
#include "world/interactables/cupcakes.h"

ENGINE_REGISTER_TYPE(Interactable_Cupcake);

void Interactable_Cupcake::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_fxPrefab", _fxPrefab);
    a("_powerupData", _powerupData);
    a("_rigidbody", _rigidbody);
    a("_cupcakeQuantity", _cupcakeQuantity);
    a("_cupcakeSplatSFXString", _cupcakeSplatSFXString);
}

void Interactable_Cupcake::Start() {
    Cupcakes::RegisterCupcake(this);
}

void Interactable_Cupcake::OnDestroy() {
    Cupcakes::DeregisterCupcake(this);
}

void Interactable_Cupcake::Interact(Actor* actor) {
    // An object already marked for destruction can still receive a use; leaving here keeps one
    // cupcake from being added twice.
    if (gameObject()->destroyPendingInHierarchy()) return;
    Interactable::Interact(actor);
    // Listeners run before the item is added, so one that reads the inventory still sees the old
    // amount.
    interactedEvent.Invoke();
    if (auto* data = _powerupData.get())
        Inventory::AddItem(data->id, _cupcakeQuantity);
    else
        engine::Log::Error("Interactable_Cupcake \"{}\": _powerupData: not set; no cupcake is added",
                           gameObject()->name());
    engine::Object::Destroy(gameObject());
}

void Interactable_Cupcake::PrepareForEating() {
    if (auto* body = _rigidbody.get()) body->setUseGravity(false);
    if (auto* c = gameObject()->GetComponent<engine::Collider>()) c->setEnabled(false);
}

float Interactable_Cupcake::SplatVolume(float relativeSpeed) {
    // Speed 3 is halfway along the range and gives 0.375; speed 9 lies beyond it and gives 1.5.
    return Orvak::Common::Utility::ExtraMath::Map(relativeSpeed, 1.0f, 5.0f, 0.0f, 0.75f);
}

void Interactable_Cupcake::OnCollisionEnter(const engine::Collision& collision) {
    const float speed = glm::length(collision.relativeVelocity);
    engine::Log::Info("rel. vel. : {}", speed);
    // A speed of exactly 1 does not splat, and the negated test also turns away a NaN speed.
    if (!(speed > kSplatSpeed)) return;
    const glm::vec3 here = transform()->position();
    if (auto* fx = _fxPrefab.get())
        if (auto* splat =
                engine::Engine::Current().scenes().Instantiate(fx->path(), here, glm::quat(1, 0, 0, 0)))
            engine::Object::Destroy(splat, kSplatEffectLife);
    // The effect is already in the scene by now, so a missing audio engine or an empty sound name
    // costs only the sound.
    auto* audio = engine::AudioEngine::Current();
    if (!audio || _cupcakeSplatSFXString.empty()) return;
    auto sound = audio->CreateInstance(_cupcakeSplatSFXString);
    sound.Set3DPosition(here);
    sound.SetVolume(SplatVolume(speed));
    sound.Start();
    // Released straight after the start, as nothing here keeps the instance to stop or change it
    // later.
    sound.Release();
}
