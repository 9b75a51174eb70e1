/*
 * Keeps at most one object in hand, with currentHoldable_ as the state that the button, the speed
 * and the hand height all follow. PickUp sets it and hangs the object on holdableParent,
 * UpdateBehaviour slides that parent up or down, and Drop detaches the object, picks a place and a
 * throw direction, then clears it. The context button is shared with hiding, so it is claimed
 * again when the player leaves a hiding spot.
 */
#include "actors/player/actor_holding.h"

#include <glm/gtc/quaternion.hpp>

#include "actors/player/actor_hide.h"
#include "actors/player/actor_hud.h"
#include "ai/monster/actor_caught.h"
#include "engine/core/archive.h"
#include "engine/core/layers.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "world/presents/holdable.h"

ENGINE_REGISTER_TYPE(Actor_Holding);

namespace {
constexpr float kRaiseSmoothTime = 0.15f;
constexpr float kLowerSmoothTime = 0.2f;
constexpr float kDropClearance = 0.25f;  // metres around the object that must be free to throw
}  // namespace

void Actor_Holding::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("holdableParent", holdableParent);
    a("dropGlossa", dropGlossa);
}

Holdable* Actor_Holding::currentHoldable() const {
    return currentHoldable_.get();
}

float Actor_Holding::speedMultiplier() const {
    auto* h = currentHoldable_.get();
    return h ? h->speedMultiplier() : 1.0f;
}

bool Actor_Holding::CanPickUp(Holdable* holdable) const {
    return holdable && !IsHolding() && holdable->CanPickUp();
}

// Refused for null, for full hands, or when the object itself says no, so a caller may skip
// CanPickUp.
void Actor_Holding::PickUp(Holdable* holdable) {
    if (!CanPickUp(holdable)) return;
    currentHoldable_ = holdable;
    holdable->PickUp();
    if (auto* parent = holdableParent.get()) {
        // The local pose is reset after parenting, so the object sits exactly on the parent and
        // follows its height; quat(1, 0, 0, 0) is the identity, as glm takes w first.
        holdable->transform()->SetParent(parent, false);
        holdable->transform()->setLocalPosition(glm::vec3(0.0f));
        holdable->transform()->setLocalRotation(glm::quat(1, 0, 0, 0));
    }
    // Needs currentHoldable_ to be set already, since EnableContextButton does nothing with empty
    // hands.
    EnableContextButton();
}

// Also the listener for exitHideEvent: hiding may have taken the button over, and this puts the
// drop action back. The guard keeps the button away when the player comes out with empty hands.
void Actor_Holding::EnableContextButton() {
    if (!IsHolding()) return;
    if (auto* hud = hud_.get()) hud->EnableContextButton(dropGlossa.get(), [this] { Drop(); });
}

// Reached from the button, the F key and the catch; with empty hands it returns at once, so a
// second call in the same frame does no harm.
void Actor_Holding::Drop() {
    auto* held = currentHoldable_.get();
    if (!held) return;
    auto* t = held->transform();
    // Detach before root() is read below: while still parented, the root would be that of the
    // holder's hierarchy and not the object's own.
    t->SetParent(nullptr, true);
    engine::Transform* self = actor ? actor->transform() : transform();
    // Forward and a little up: facing along +z on the level this is (0, 1, 1.5).
    glm::vec3 direction = self->forward() * 1.5f + glm::vec3(0.0f, 1.0f, 0.0f);
    auto* hide = hiding_.get();
    if (hide && hide->hidingState() != Actor_Hide::HidingState::None) {
        // From a hiding spot the object goes 1 above startPos, with no push.
        t->setPosition(hide->startPos() + glm::vec3(0.0f, 1.0f, 0.0f));
        direction = glm::vec3(0.0f);
    } else {
        static const uint32_t mask = engine::Layers::GetMask({"Ground", "Interactable"});
        engine::Transform* own = t->root();
        for (auto* c : engine::Physics::OverlapSphere(t->position(), kDropClearance, mask)) {
            // The held object's own colliders, children included, do not count.
            if (!c || c->transform()->root() == own) continue;
            // One foreign collider is enough: the object is moved to 1 above the player's own
            // position and let go without speed, so the remaining overlaps need no look.
            t->setPosition(self->position() + glm::vec3(0.0f, 1.0f, 0.0f));
            direction = glm::vec3(0.0f);
            break;
        }
    }
    held->Throw(direction);
    // Cleared only after Throw, so currentHoldable() still returns the object while Throw runs.
    currentHoldable_ = nullptr;
    if (auto* hud = hud_.get()) hud->DisableContextButton();
}

void Actor_Holding::InitializeBehaviour(Actor* newActor) {
    ActorBehaviour::InitializeBehaviour(newActor);
    // The rest position that UpdateBehaviour offsets from; adding to the current position each
    // tick would make the parent drift.
    if (auto* parent = holdableParent.get()) parentStartPosition_ = parent->localPosition();
}

void Actor_Holding::AssignActorReferences(Actor* newActor) {
    ActorBehaviour::AssignActorReferences(newActor);
    hud_ = GetBehaviour<Actor_Hud>();
    hiding_ = GetBehaviour<Actor_Hide>();
    caught_ = GetBehaviour<Actor_Caught>();
    if (auto* hide = hiding_.get())
        hide->exitHideEvent.AddListener(this, &Actor_Holding::EnableContextButton);
    if (auto* caught = caught_.get()) caught->playerCaughtStartEvent.AddListener(this, &Actor_Holding::Drop);
}

void Actor_Holding::UpdateBehaviour() {
    const bool holding = IsHolding();
    // The offset eases to 0 while holding and to -1 when empty, so a new object rises into view
    // from below. heightVelocity_ carries the speed between ticks, which keeps the motion smooth
    // when the target flips halfway.
    currentHeight_ =
        engine::Mathf::SmoothDamp(currentHeight_, holding ? 0.0f : -1.0f, heightVelocity_,
                                  holding ? kRaiseSmoothTime : kLowerSmoothTime, engine::Time::deltaTime());
    if (auto* parent = holdableParent.get())
        parent->setLocalPosition(parentStartPosition_ + glm::vec3(0.0f, currentHeight_, 0.0f));
    if (engine::Input::GetKeyDown(engine::KeyCode::F)) Drop();
}

void Actor_Holding::TerminateBehaviour() {
    if (auto* hide = hiding_.get())
        hide->exitHideEvent.RemoveListener(this, &Actor_Holding::EnableContextButton);
    if (auto* caught = caught_.get())
        caught->playerCaughtStartEvent.RemoveListener(this, &Actor_Holding::Drop);
}
