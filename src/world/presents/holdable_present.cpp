/*
 * Adds a final "at the tree" state to the carryable base. PlaceAtTree sets it, after which
 * CanPickUp refuses and Update starts passing the shared suck values to the material. The
 * highlight follows two static shades events, joined in Start and left in OnDestroy.
 */
#include "world/presents/holdable_present.h"

#include "actors/powerups/actor_powerup_module_slime_shades.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

ENGINE_REGISTER_TYPE(Holdable_Present);

void Holdable_Present::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_highlight", _highlight);
    a("_renderer", _renderer);
}

bool Holdable_Present::CanPickUp() {
    return !atTree_ && Holdable::CanPickUp();
}

// With the body kinematic and the collider off, physics no longer moves the present, so
// PresentsTree::Update can slide it into its slot.
void Holdable_Present::PlaceAtTree() {
    atTree_ = true;
    if (auto* rb = _rigidbody.get()) rb->setIsKinematic(true);
    if (auto* c = _collider.get()) c->setEnabled(false);
}

void Holdable_Present::Start() {
    Actor_PowerupModule_SlimeShades::shadesOnEvent().AddListener(this, &Holdable_Present::ShadesOn);
    Actor_PowerupModule_SlimeShades::shadesOffEvent().AddListener(this, &Holdable_Present::ShadesOff);
    if (auto* h = _highlight.get()) h->SetActive(false);
}

// The events are static and outlive this present, so a listener left behind would still point at
// it after it is destroyed.
void Holdable_Present::OnDestroy() {
    Actor_PowerupModule_SlimeShades::shadesOnEvent().RemoveListener(this, &Holdable_Present::ShadesOn);
    Actor_PowerupModule_SlimeShades::shadesOffEvent().RemoveListener(this, &Holdable_Present::ShadesOff);
}

void Holdable_Present::ShadesOn() {
    if (auto* h = _highlight.get()) h->SetActive(true);
}

void Holdable_Present::ShadesOff() {
    if (auto* h = _highlight.get()) h->SetActive(false);
}

void Holdable_Present::Update() {
    // The base call keeps the repick clock running, and must come before the early return.
    Holdable::Update();
    if (!atTree_) return;
    auto* r = _renderer.get();
    auto* material = r ? r->material() : nullptr;
    if (!material) return;
    // The vertex shader bends the mesh in its own space.
    const glm::vec3 local = r->transform()->InverseTransformPoint(suckPoint);
    material->SetVector("_Point", glm::vec4(local, 0.0f));
    material->SetFloat("_Strength", suckStrength);
    material->SetFloat("_Radius", suckRadius);
    material->SetFloat("_Suckable", 1.0f);
}
