// Trigger and collision callbacks, found from the contact manifolds after each step.
#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody.h"

namespace engine {

namespace {
// Contacts closer than this count as touching (Bullet keeps points a little past separation).
constexpr float kTouchSlop = 0.005f;
}  // namespace

// Walks Bullet's contact manifolds and folds them into one Touch per collider pair. Several
// manifolds or points of the same pair land in the same map entry, so the caller gets one event
// per pair however many points touch. Two bodies that are both not dynamic count only when a
// trigger is involved.
void PhysicsWorld::Impl::CollectTouches(std::map<TouchKey, Touch>& now) {
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        auto* b0 = BodyOf(m->getBody0());
        auto* b1 = BodyOf(m->getBody1());
        if (!b0 || !b1) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet's distance is negative in penetration and positive across a gap, so a point
            // at 0.004 still counts and one at 0.006 does not.
            if (pt.getDistance() > kTouchSlop) continue;
            const BodyChild* c0 = ChildOf(b0, pt.m_index0);
            const BodyChild* c1 = ChildOf(b1, pt.m_index1);
            if (!c0 || !c1) continue;
            bool trigger = c0->trigger || c1->trigger;
            if (!trigger && !b0->dynamicLike() && !b1->dynamicLike()) continue;
            // The key must come out the same whichever body Bullet lists first, or DispatchEvents
            // would see an exit and an enter for a lasting touch. With ids 12 and 7, swap is true,
            // a is the collider with id 7 and the key is {7, 12}.
            bool swap = c0->collider->instanceId() > c1->collider->instanceId();
            const BodyChild* a = swap ? c1 : c0;
            const BodyChild* b = swap ? c0 : c1;
            TouchKey key{a->collider->instanceId(), b->collider->instanceId()};
            auto [it, inserted] = now.try_emplace(key);
            Touch& t = it->second;
            if (inserted) {
                t.a = a->collider;
                t.b = b->collider;
                t.trigger = trigger;
                // Side a lies on body1 when swapped, so the velocities are picked with the same
                // swap as the colliders.
                t.velocityA = StepVelocity(*(swap ? b1 : b0));
                t.velocityB = StepVelocity(*(swap ? b0 : b1));
            }
            if (!trigger) {
                ContactPointData cp;
                cp.point = (ToGlm(pt.getPositionWorldOnA()) + ToGlm(pt.getPositionWorldOnB())) * 0.5f;
                // Bullet's normal points toward body0; after a swap side a is on body1, so the
                // sign is turned to keep it pointing toward a.
                glm::vec3 n0 = ToGlm(pt.m_normalWorldOnB);  // from body1 toward body0
                cp.normalTowardA = swap ? -n0 : n0;
                cp.separation = pt.getDistance();
                t.contacts.push_back(cp);
            }
        }
    }
}

namespace {

enum class Phase { Enter, Stay, Exit };

// Receivers of a collider's events: behaviours of its object and of its rigid body's object.
std::vector<Ref<Behaviour>> Receivers(Collider* c) {
    // The list is taken before any callback runs and holds Refs, because a callback may destroy a
    // behaviour that is still waiting its turn.
    std::vector<Ref<Behaviour>> out;
    if (!c || !c->gameObject() || !c->gameObject()->activeInHierarchy()) return out;
    for (auto* b : c->gameObject()->GetComponents<Behaviour>())
        out.emplace_back(b);
    // A collider on the rigid body's own object is left out here, or its behaviours would be
    // called twice.
    if (auto* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject())
        for (auto* b : rb->gameObject()->GetComponents<Behaviour>())
            out.emplace_back(b);
    return out;
}

void SendTrigger(Phase phase, Collider* self, Collider* other) {
    for (auto& r : Receivers(self)) {
        Behaviour* b = r.get();
        // Checked just before each call, since an earlier receiver in this loop may have asked for
        // this one to be destroyed.
        if (!b || b->destroyRequested()) continue;
        if (phase == Phase::Enter) b->OnTriggerEnter(other);
        if (phase == Phase::Stay) b->OnTriggerStay(other);
        if (phase == Phase::Exit) b->OnTriggerExit(other);
    }
}

Collision MakeCollision(const Touch& t, bool forA) {
    Collision c;
    Collider* self = forA ? t.a.get() : t.b.get();
    Collider* other = forA ? t.b.get() : t.a.get();
    c.collider = other;
    c.rigidbody = other ? other->attachedRigidbody() : nullptr;
    // Velocity of the other side as seen from self. If A falls at (0,-5,0) onto a resting B, A is
    // given (0,5,0) and B (0,-5,0).
    c.relativeVelocity = forA ? t.velocityB - t.velocityA : t.velocityA - t.velocityB;
    for (auto& p : t.contacts) {
        ContactPoint cp;
        cp.point = p.point;
        cp.normal = forA ? p.normalTowardA : -p.normalTowardA;
        cp.separation = p.separation;
        cp.thisCollider = self;
        cp.otherCollider = other;
        c.contacts.push_back(cp);
    }
    return c;
}

void SendCollision(Phase phase, const Touch& t, bool forA) {
    Collider* self = forA ? t.a.get() : t.b.get();
    Collision c = MakeCollision(t, forA);
    for (auto& r : Receivers(self)) {
        Behaviour* b = r.get();
        if (!b || b->destroyRequested()) continue;
        if (phase == Phase::Enter) b->OnCollisionEnter(c);
        if (phase == Phase::Exit) b->OnCollisionExit(c);
    }
}

void Send(Phase phase, const Touch& t, bool toA, bool toB) {
    if (t.trigger) {
        // The other side may be gone already (destroyed): the callback then gets null.
        if (toA && t.a) SendTrigger(phase, t.a.get(), t.b.get());
        if (toB && t.b) SendTrigger(phase, t.b.get(), t.a.get());
        return;
    }
    if (phase == Phase::Stay) return;
    if (toA && t.a) SendCollision(phase, t, true);
    if (toB && t.b) SendCollision(phase, t, false);
}

}  // namespace

// Takes the pairs of a departing collider out of touching, so the comparison in DispatchEvents
// does not find them and send a second exit. If id 7 goes, pair {7, 12} is stored with toA false
// and toB true.
void PhysicsWorld::Impl::OrphanTouches(Collider* gone) {
    int64_t id = gone->instanceId();
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->first.a == id || it->first.b == id) {
            // Only the side that stays is told.
            orphanExits.push_back({std::move(it->second), it->first.a != id, it->first.b != id});
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
}

void PhysicsWorld::Impl::DispatchEvents(std::map<TouchKey, Touch>& now) {
    struct Event {
        Phase phase;
        Touch touch;
        bool toA = true, toB = true;
    };
    // Events are gathered first and sent last: a callback may change touching, which would upset
    // the iterators of the merge below.
    std::vector<Event> events;
    for (auto& o : orphanExits)
        events.push_back({Phase::Exit, std::move(o.touch), o.toA, o.toB});
    orphanExits.clear();
    auto pi = touching.begin();
    auto ni = now.begin();
    // Both maps are sorted by key, so one pass in step finds the differences. With {1,2},{1,5}
    // before and {1,5},{3,4} now, it queues an exit for {1,2}, a stay for {1,5} if it is a
    // trigger, and an enter for {3,4}.
    while (pi != touching.end() || ni != now.end()) {
        if (ni == now.end() || (pi != touching.end() && pi->first < ni->first)) {
            events.push_back({Phase::Exit, pi->second});
            ++pi;
        } else if (pi == touching.end() || ni->first < pi->first) {
            events.push_back({Phase::Enter, ni->second});
            ++ni;
        } else {
            if (ni->second.trigger) events.push_back({Phase::Stay, ni->second});
            ++pi;
            ++ni;
        }
    }
    // Must come before the sends, so that an OrphanTouches call made from a callback works on the
    // new set and its exits wait for the next dispatch.
    touching = std::move(now);
    for (auto& e : events)
        Send(e.phase, e.touch, e.toA, e.toB);
}

}  // namespace engine
