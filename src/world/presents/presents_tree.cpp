/*
 * Collects presents brought to the tree and counts them toward the chapter's goal. Update looks
 * for presents in range and hands them to DeliverPresent, which freezes the present, claims a
 * slot, reports the count and plays the cinematic once the goal is met. The rest of Update eases
 * claimed presents into place. presentsFound_ runs parallel to _presentLocations: the same index
 * means the same slot, and null means it is free.
 */
#include "world/presents/presents_tree.h"

#include <algorithm>

#include <fmt/format.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animator.h"
#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "ui/hud/hud_slide_in_alert.h"
#include "world/presents/holdable_present.h"
#include "world/presents/presents_mode.h"

ENGINE_REGISTER_TYPE(PresentsTree);

void PresentsTree::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_radius", _radius);
    a("_presentLocations", _presentLocations);
    a("_ultraVacModule", _ultraVacModule);
    a("_cinematicController", _cinematicController);
}

void PresentsTree::Start() {
    // Sized once here. Later loops use one index for both lists, so _presentLocations must not
    // shrink afterwards.
    presentsFound_.assign(_presentLocations.size(), nullptr);
    auto* mode = PresentsMode::instance.get();
    const int needed = mode ? mode->presentsNeeded() : 0;
    if (needed > static_cast<int>(_presentLocations.size()))
        engine::Log::Warning(
            "PresentsTree \"{}\": _presentLocations: {} slots for {} presents needed; the "
            "tree finishes when its slots are full",
            gameObject()->name(), _presentLocations.size(), needed);
}

// With 7 needed and 5 slots this gives 5. Without a PresentsMode the goal is the number of slots.
int PresentsTree::PresentsNeeded() const {
    auto* mode = PresentsMode::instance.get();
    const int needed = mode ? mode->presentsNeeded() : static_cast<int>(_presentLocations.size());
    // A tree with fewer slots could never finish otherwise.
    return std::min(needed, static_cast<int>(_presentLocations.size()));
}

int PresentsTree::GetPresentsFound() const {
    return static_cast<int>(std::count_if(presentsFound_.begin(), presentsFound_.end(),
                                          [](auto& p) { return p.get() != nullptr; }));
}

void PresentsTree::DeliverPresent(Holdable_Present* present) {
    if (!present || present->atTree()) return;
    // Marked before a slot is sought, so a second collider of the same present in the same overlap
    // pass is ignored.
    present->PlaceAtTree();
    const glm::vec3 at = present->transform()->position();
    int best = -1;
    float bestDistance = 0.0f;
    for (size_t i = 0; i < presentsFound_.size(); ++i) {
        auto* slot = _presentLocations[i].get();
        if (presentsFound_[i] || !slot) continue;
        const float d = glm::distance(at, slot->position());
        // The strict comparison keeps the lower index when two free slots are equally near.
        if (best < 0 || d < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = d;
        }
    }
    if (best >= 0) presentsFound_[static_cast<size_t>(best)] = present;
    auto* mode = PresentsMode::instance.get();
    // The text shows the chapter's full need, while the finish test below uses the capped one:
    // with 5 slots for 7 presents, the cinematic starts at "5/7".
    const int shownNeeded = mode ? mode->presentsNeeded() : static_cast<int>(presentsFound_.size());
    const std::string text = fmt::format("{}/{}", GetPresentsFound(), shownNeeded);
    engine::Log::Info("PresentsTree: present delivered, {}", text);
    if (auto* alert = HUD_SlideInAlert::instance.get()) alert->SlideInAlert(text);
    if (!_cinematicPlayed && GetPresentsFound() >= PresentsNeeded()) {
        _cinematicPlayed = true;
        engine::Log::Info("PresentsTree: every present delivered; \"{}\"", kCinematicState);
        if (auto* animator = _cinematicController.get()) animator->Play(kCinematicState);
    }
}

void PresentsTree::Update() {
    static const uint32_t mask = engine::Layers::GetMask({"Interactable"});
    const glm::vec3 centre = transform()->position();
    // These are half extents. With the centre raised by 0.25, the box reaches from the tree's
    // origin to 0.5 above it, and at a radius of 1.5 it extends 3 to each side. It is only a
    // coarse search; the distance test below decides.
    const glm::vec3 half(2.0f * _radius, 0.25f, 2.0f * _radius);
    for (auto* c : engine::Physics::OverlapBox(centre + glm::vec3(0.0f, 0.25f, 0.0f), half,
                                               glm::quat(1, 0, 0, 0), mask)) {
        if (!c) continue;
        const glm::vec3 p = c->transform()->position();
        // Measured on the ground plane from the collider's origin, not its edge, so height doesn't
        // matter and exactly _radius away is still outside. Holdable::PickUp turns a carried
        // present's collider off, so it isn't found through that collider until it is let go.
        if (glm::distance(glm::vec2(p.x, p.z), glm::vec2(centre.x, centre.z)) >= _radius) continue;
        auto* present = c->gameObject()->GetComponent<Holdable_Present>();
        // The collider may sit on a child object of the present.
        if (!present) present = c->gameObject()->GetComponentInParent<Holdable_Present>();
        if (present && !present->atTree()) DeliverPresent(present);
    }
    // Share of the remaining way covered this frame: about 0.42 at 60 frames per second. The cap
    // at 1 keeps frames longer than 40 ms from overshooting the slot.
    const float k = std::min(1.0f, kSnapRate * engine::Time::deltaTime());
    for (size_t i = 0; i < presentsFound_.size(); ++i) {
        auto* present = presentsFound_[i].get();
        auto* slot = _presentLocations[i].get();
        if (!present || !slot) continue;
        auto* box = present->gameObject()->GetComponent<engine::BoxCollider>();
        // Half the box height lifts a present whose origin is at its centre so that it stands on
        // the slot: a height of 0.4 gives 0.2.
        const float lift = box ? 0.5f * box->size().y : 0.0f;
        auto* t = present->transform();
        t->setPosition(glm::mix(t->position(), slot->position() + glm::vec3(0.0f, lift, 0.0f), k));
        t->setRotation(glm::slerp(t->rotation(), slot->rotation(), k));
    }
}
