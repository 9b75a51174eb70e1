// Box overlaps of the query path against Bullet's exact distance as the reference: random rotated
// boxes near each other, boxes touching face to face, nested boxes and thin slabs.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <random>

#include "physics_fixture.h"

namespace engine::test {
namespace {

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Bullet's exact distance between two boxes (GJK, EPA inside; negative: the penetration depth).
// Its box-box contact test is not the reference: it misses overlaps shallower than about a
// centimetre between rotated boxes.
float BulletDistance(const glm::vec3& pa, const glm::quat& qa, const glm::vec3& ha, const glm::vec3& pb,
                     const glm::quat& qb, const glm::vec3& hb) {
    btBoxShape a(Bt(ha)), b(Bt(hb));
    a.setMargin(0.0f);
    b.setMargin(0.0f);
    btTransform ta(btQuaternion(qa.x, qa.y, qa.z, qa.w), Bt(pa)),
        tb(btQuaternion(qb.x, qb.y, qb.z, qb.w), Bt(pb));
    btGjkEpaSolver2::sResults r;
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, btVector3(1, 0, 0), r)) return r.distance;
    if (btGjkEpaSolver2::Penetration(&a, ta, &b, tb, btVector3(1, 0, 0), r)) return r.distance;
    ADD_FAILURE() << "Bullet found neither a distance nor a penetration";
    return 0.0f;
}

class BoxOverlapReference : public PhysicsFixture {
  protected:
    // Whether OverlapBox with the probe finds a box collider placed as given.
    bool Ours(const glm::vec3& pa, const glm::quat& qa, const glm::vec3& ha, const glm::vec3& pb,
              const glm::quat& qb, const glm::vec3& hb) {
        auto* go = GameObject::Create("Target");
        go->transform()->setPosition(pb);
        go->transform()->setRotation(qb);
        go->AddComponent<BoxCollider>()->setSize(hb * 2.0f);
        bool found = !Physics::OverlapBox(pa, ha, qa, Physics::kAllLayers).empty();
        Object::DestroyImmediate(go);
        return found;
    }
};

TEST_F(BoxOverlapReference, SameVerdictAsBulletOnRandomAndPlacedBoxes) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), size(0.05f, 2.5f);
    auto rotation = [&] {
        glm::quat q(unit(rng), unit(rng), unit(rng), unit(rng));
        return glm::length(q) < 1e-3f ? glm::quat(1, 0, 0, 0) : glm::normalize(q);
    };
    auto half = [&] { return glm::vec3(size(rng), size(rng), size(rng)); };

    struct Case {
        glm::vec3 pa;
        glm::quat qa;
        glm::vec3 ha;
        glm::vec3 pb;
        glm::quat qb;
        glm::vec3 hb;
        int expected = -1;  // placed cases: 1 overlapping (touching counts), 0 apart
    };
    std::vector<Case> cases;
    for (int i = 0; i < 400; ++i) {
        Case c{{unit(rng), unit(rng), unit(rng)}, rotation(), half(), {}, rotation(), half()};
        // Centres as far apart as the boxes are large, so that about half overlap.
        c.pb = c.pa +
               glm::vec3(unit(rng), unit(rng), unit(rng)) * (glm::length(c.ha) + glm::length(c.hb)) * 0.8f;
        if (i % 4 == 0) c.qb = c.qa;  // parallel edges
        cases.push_back(c);
    }
    const glm::quat none(1, 0, 0, 0);
    const glm::quat turned = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 3)));
    // Face to face, touching and a millimetre apart; one inside the other; a slab across a post
    // and a post above a slab.
    const glm::vec3 unitHalf(0.5f);
    cases.push_back({{0, 0, 0}, none, unitHalf, {1.5f, 0, 0}, none, {1, 1, 1}, 1});
    cases.push_back({{0, 0, 0}, none, unitHalf, {1.501f, 0, 0}, none, {1, 1, 1}, 0});
    cases.push_back({{0, 0, 0}, turned, unitHalf, turned * glm::vec3(1.501f, 0, 0), turned, {1, 1, 1}, 0});
    for (const glm::quat& q : {none, turned}) {
        cases.push_back({{0, 0, 0}, q, {2, 2, 2}, q * glm::vec3(0.3f, -0.2f, 0.1f), q, unitHalf, 1});
        cases.push_back({{0, 0, 0}, q, {0.1f, 0.1f, 0.1f}, {0, 0, 0}, none, {3, 3, 3}, 1});
        cases.push_back({{0, 0, 0}, q, {5, 0.02f, 5}, {0.5f, 0.5f, 0}, turned, {0.1f, 1, 0.1f}, 1});
    }
    cases.push_back({{0, 0, 0}, none, {5, 0.02f, 5}, {0.5f, 1.2f, 0}, none, {0.1f, 1, 0.1f}, 0});
    // Edge against edge across a diagonal, apart and crossing.
    const glm::quat diagonal = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    cases.push_back({{0, 0, 0}, none, unitHalf, {0.87f, 0, 0.87f}, diagonal, unitHalf, 0});
    cases.push_back({{0, 0, 0}, none, unitHalf, {0.8f, 0, 0.8f}, diagonal, unitHalf, 1});

    int overlapping = 0, compared = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        float d = BulletDistance(c.pa, c.qa, c.ha, c.pb, c.qb, c.hb);
        bool ours = Ours(c.pa, c.qa, c.ha, c.pb, c.qb, c.hb);
        if (c.expected >= 0) {
            EXPECT_EQ(ours, c.expected == 1) << "placed case " << i << ", distance " << d;
        }
        // Within a tenth of a millimetre of touching, rounding decides.
        if (std::abs(d) < 1e-4f) continue;
        ++compared;
        overlapping += d < 0.0f;
        EXPECT_EQ(ours, d < 0.0f) << "case " << i << ", distance " << d;
    }
    EXPECT_GT(compared, 380);
    EXPECT_GT(overlapping, compared / 4);
    EXPECT_LT(overlapping, compared * 3 / 4);
}

}  // namespace
}  // namespace engine::test
