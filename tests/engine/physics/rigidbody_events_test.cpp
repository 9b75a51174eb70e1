// Simulated bodies, trigger and collision callbacks.
#include <string>
#include <vector>

#include "engine/physics/character_controller.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "physics_fixture.h"

namespace engine::test {
namespace {

// Turns callbacks into strings of the form "Event:Other", where the name is that of the other
// object, so a test can compare a whole sequence in one go. The impact speed and normal are those
// of the latest collision enter.
class Recorder : public Behaviour {
    ENGINE_TYPE(Recorder, Behaviour)
  public:
    std::vector<std::string> events;
    float impactSpeed = 0.0f;
    glm::vec3 contactNormal{0.0f};
    void OnTriggerEnter(Collider* c) override { events.push_back("TriggerEnter:" + Name(c)); }
    // Stay arrives again and again while the overlap lasts. A repeat of the last entry is dropped,
    // so a stay of any length is one entry and the expected lists don't depend on the number of
    // frames.
    void OnTriggerStay(Collider* c) override {
        if (events.empty() || events.back() != "TriggerStay:" + Name(c))
            events.push_back("TriggerStay:" + Name(c));
    }
    void OnTriggerExit(Collider* c) override { events.push_back("TriggerExit:" + Name(c)); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter:" + Name(c.collider.get()));
        impactSpeed = glm::length(c.relativeVelocity);
        // With no contacts the normal keeps its earlier value, zero at the start.
        if (!c.contacts.empty()) contactNormal = c.contacts[0].normal;
    }
    void OnCollisionExit(const Collision& c) override {
        events.push_back("CollisionExit:" + Name(c.collider.get()));
    }
    static std::string Name(Collider* c) { return c ? c->gameObject()->name() : "null"; }
};

class RigidbodyTest : public PhysicsFixture {
  protected:
    // The slab is 1 m thick and centred at y = -0.5, which puts its top at y = 0. Heights in the
    // tests below count from there.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, "Ground");
    }
    // The collider is there before the body is added. The box is 0.5 m on each side, so at rest on
    // the ground its centre is at y = 0.25.
    Rigidbody* Crate(const std::string& name, const glm::vec3& pos) {
        auto* b = Box(name, pos, {0.5f, 0.5f, 0.5f}, "Holdable");
        return b->gameObject()->AddComponent<Rigidbody>();
    }
};

TEST_F(RigidbodyTest, FallsAndLandsWithImpactSpeed) {
    auto* rb = Crate("Cupcake", {0, 2.25f, 0});
    auto* rec = rb->gameObject()->AddComponent<Recorder>();
    auto* groundRec = GameObject::Find("Ground")->AddComponent<Recorder>();
    // 90 frames are 1.5 s. The fall takes about 0.64 s, which leaves the rest for the crate to
    // settle.
    engine_->RunFrames(90);
    EXPECT_NEAR(rb->transform()->position().y, 0.25f, 0.03f);
    // The full list is compared: a bounce that broke contact would add an exit and a second enter.
    ASSERT_EQ(rec->events, std::vector<std::string>{"CollisionEnter:Ground"});
    // Dropped from 2 m: about 6 m/s on impact.
    EXPECT_NEAR(rec->impactSpeed, 6.26f, 0.5f);
    // Each side gets the normal pointing towards itself: up for the crate, down for the ground.
    EXPECT_GT(rec->contactNormal.y, 0.9f);
    EXPECT_EQ(groundRec->events, std::vector<std::string>{"CollisionEnter:Cupcake"});
    EXPECT_LT(groundRec->contactNormal.y, -0.9f);
}

TEST_F(RigidbodyTest, ImpulsesGravityAndConstraints) {
    struct Case {
        const char* name;
        bool gravity;
        bool kinematic;
        int constraints;
        glm::vec3 impulse;
        glm::vec3 expectMoved;  // 1 where the axis must change
    };
    const Case cases[] = {
        {"NoGravityDrifts", false, false, kFreezeNone, {1, 0, 0}, {1, 0, 0}},
        {"FrozenX", false, false, kFreezePositionX, {1, 0, 1}, {0, 0, 1}},
        {"Kinematic", true, true, kFreezeNone, {1, 0, 0}, {0, 0, 0}},
        {"Falls", true, false, kFreezeNone, {0, 0, 0}, {0, 1, 0}},
    };
    // The crates stand 4 m apart, at x = -10, -6, -2 and 2, so that none can push another.
    float x = -10.0f;
    for (const auto& c : cases) {
        auto* rb = Crate(c.name, {x, 5, 0});
        x += 4.0f;
        rb->setUseGravity(c.gravity);
        rb->setIsKinematic(c.kinematic);
        rb->setConstraints(c.constraints);
        rb->AddForce(c.impulse, ForceMode::Impulse);
    }
    glm::vec3 start[4];
    // Start positions are read before the first frame, since the impulses are already applied and
    // take effect as soon as the simulation runs.
    for (int i = 0; i < 4; ++i)
        start[i] = GameObject::Find(cases[i].name)->transform()->position();
    // Half a second of free fall is about 1.2 m, so from y = 5 the falling crate is still in the
    // air and only its y changes.
    engine_->RunFrames(30);
    for (int i = 0; i < 4; ++i) {
        glm::vec3 d = GameObject::Find(cases[i].name)->transform()->position() - start[i];
        // Both sides are reduced to a yes or no per axis, so the test fails for an axis that
        // should have moved and didn't, and equally for one that moved by more than 5 cm when it
        // shouldn't.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(std::abs(d[k]) > 0.05f, cases[i].expectMoved[k] > 0.5f)
                << cases[i].name << " axis " << k;
    }
}

TEST_F(RigidbodyTest, VelocitySetBeforeTheBodyExists) {
    auto* go = Make("Thrown", {0, 1, 0}, "Holdable");
    auto* rb = go->AddComponent<Rigidbody>();
    rb->setUseGravity(false);
    rb->setVelocity({0, 0, 3});
    // The collider comes last on purpose: gravity and velocity were set on a body that had no
    // shape yet, and both must still hold once it has one.
    go->AddComponent<SphereCollider>()->setRadius(0.1f);
    engine_->RunFrames(60);
    // 3 m/s over 60 frames is 3 m, or 0.05 m a frame, so the tolerance allows for about three
    // frames of late start.
    EXPECT_NEAR(go->transform()->position().z, 3.0f, 0.15f);
}

class TriggerTest : public RigidbodyTest {};

TEST_F(TriggerTest, ControllerEntersStaysExits) {
    // The zone spans z = 2.5 to 3.5. With a radius of 0.3 the player overlaps it from about z =
    // 2.2 to 3.8.
    auto* zone = Box("Zone", {0, 1, 3}, {2, 2, 1}, "Trigger", true);
    auto* zoneRec = zone->gameObject()->AddComponent<Recorder>();
    auto* player = Make("Player", {0, 0.02f, 0}, "Player");
    auto* cc = player->AddComponent<CharacterController>();
    cc->setCenter({0, 1, 0});
    cc->setRadius(0.3f);
    auto* playerRec = player->AddComponent<Recorder>();
    // 100 steps of 0.06 carry the player 6 m, right through the zone and out the other side. A
    // frame runs after each step so the callbacks can follow the movement; the small downward part
    // presses the player to the ground.
    for (int i = 0; i < 100; ++i) {
        cc->Move({0, -0.01f, 0.06f});
        engine_->RunFrame();
    }
    EXPECT_EQ(zoneRec->events,
              (std::vector<std::string>{"TriggerEnter:Player", "TriggerStay:Player", "TriggerExit:Player"}));
    EXPECT_EQ(playerRec->events,
              (std::vector<std::string>{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));
}

TEST_F(TriggerTest, StaticCollidersNeverTrigger) {
    auto* zone = Box("Zone", {0, 1, 3}, {2, 2, 2}, "Trigger", true);
    auto* rec = zone->gameObject()->AddComponent<Recorder>();
    // Both boxes lie inside the zone, one solid and one a trigger itself. Neither they nor the
    // zone have a body or a controller, so the overlap alone must not raise an event.
    Box("Crate", {0, 1, 3}, {0.5f, 0.5f, 0.5f}, "Default");
    Box("OtherZone", {0, 1, 3.5f}, {1, 1, 1}, "Default", true);
    engine_->RunFrames(10);
    EXPECT_TRUE(rec->events.empty());
}

TEST_F(TriggerTest, KinematicBodyTriggers) {
    auto* zone = Box("Zone", {0, 1, 3}, {2, 2, 2}, "Trigger", true);
    auto* rec = zone->gameObject()->AddComponent<Recorder>();
    auto* rb = Crate("Mover", {0, 1, 0});
    rb->setIsKinematic(true);
    engine_->RunFrames(3);
    // The mover reaches only to z = 0.25 while the zone begins at z = 2, so an event here would be
    // false.
    EXPECT_TRUE(rec->events.empty());
    rb->MovePosition({0, 1, 3});
    engine_->RunFrames(3);
    ASSERT_FALSE(rec->events.empty());
    // Only the first entry is checked, because stays may already have followed the enter.
    EXPECT_EQ(rec->events.front(), "TriggerEnter:Mover");
}

TEST_F(TriggerTest, DisabledColliderTellsTheOtherSide) {
    auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, "Trigger", true);
    auto* rec = zone->gameObject()->AddComponent<Recorder>();
    auto* rb = Crate("Mover", {0, 1, 0});
    rb->setIsKinematic(true);
    engine_->RunFrames(3);
    // Nothing moves apart here. The overlap ends because one collider goes away, and the zone that
    // remains must still be told.
    rb->GetComponent<Collider>()->setEnabled(false);
    engine_->RunFrames(3);
    // An assertion, because front and back may not be read on an empty list, and an enter and an
    // exit need two entries.
    ASSERT_GE(rec->events.size(), 2u);
    EXPECT_EQ(rec->events.front(), "TriggerEnter:Mover");
    EXPECT_EQ(rec->events.back(), "TriggerExit:Mover");
}

// Destroys whatever enters from within the callback itself, while the physics events are still
// being handed out.
class Destroyer : public Behaviour {
    ENGINE_TYPE(Destroyer, Behaviour)
  public:
    void OnTriggerEnter(Collider* c) override { Object::Destroy(c->gameObject()); }
};

TEST_F(TriggerTest, DestroyInsideCallbackIsSafe) {
    auto* zone = Box("Zone", {0, 1, 0}, {2, 2, 2}, "Trigger", true);
    zone->gameObject()->AddComponent<Destroyer>();
    auto* rb = Crate("Mover", {0, 1, 0});
    rb->setIsKinematic(true);
    // The frames leave time for the enter callback, for the destruction it asks for, and for
    // physics to run on without the mover.
    engine_->RunFrames(5);
    EXPECT_EQ(GameObject::Find("Mover"), nullptr);
}

}  // namespace
}  // namespace engine::test
