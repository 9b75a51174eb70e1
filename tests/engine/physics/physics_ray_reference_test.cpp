// Rays of the query path against Bullet as the reference: random rays at boxes, rotated boxes,
// spheres, capsules and meshes, from outside and from inside. Bullet's shapes are built here from
// the test's own parameters (boxes without a rounded margin, so both sides mean the same box).
// Solids are judged by Bullet's exact distance queries (its convex ray cast is off by centimetres
// and degrees), meshes by its triangle ray test.
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <random>

#include "physics_fixture.h"

namespace engine::test {
namespace {

btVector3 Bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 Glm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}

struct ShapeCase {
    const char* name;
    enum Kind { Box, Sphere, Capsule, Mesh } kind;
    glm::vec3 size;   // box size; sphere (radius); capsule (radius, height); mesh scale
    glm::vec3 euler;  // degrees
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class RayReference : public PhysicsFixture, public ::testing::WithParamInterface<ShapeCase> {
  protected:
    // The collider under test at `pos`, and Bullet's shape for the same solid.
    Collider* Make(const ShapeCase& c, const glm::vec3& pos) {
        auto* go = PhysicsFixture::Make(c.name, pos, "Default", c.euler);
        switch (c.kind) {
            case ShapeCase::Box: {
                auto* b = go->AddComponent<BoxCollider>();
                b->setSize(c.size);
                auto box = std::make_unique<btBoxShape>(Bt(c.size * 0.5f));
                box->setMargin(0.0f);
                shape_ = std::move(box);
                return b;
            }
            case ShapeCase::Sphere: {
                auto* s = go->AddComponent<SphereCollider>();
                s->setRadius(c.size.x);
                shape_ = std::make_unique<btSphereShape>(c.size.x);
                return s;
            }
            case ShapeCase::Capsule: {
                auto* k = go->AddComponent<CapsuleCollider>();
                k->setRadius(c.size.x);
                k->setHeight(c.size.y);
                shape_ = std::make_unique<btCapsuleShape>(c.size.x, c.size.y - 2.0f * c.size.x);
                return k;
            }
            case ShapeCase::Mesh: {
                go->transform()->setLocalScale(c.size);
                auto* m = go->AddComponent<MeshCollider>();
                m->setPrimitive("Ramp");
                auto g = MeshCollider::Primitive("Ramp");
                for (auto& v : g->vertices)
                    vertices_.push_back(v * c.size);
                indices_ = g->indices;
                btIndexedMesh im;
                im.m_numTriangles = static_cast<int>(indices_.size() / 3);
                im.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
                im.m_triangleIndexStride = 3 * sizeof(int);
                im.m_numVertices = static_cast<int>(vertices_.size());
                im.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices_.data());
                im.m_vertexStride = sizeof(glm::vec3);
                mesh_ = std::make_unique<btTriangleIndexVertexArray>();
                mesh_->addIndexedMesh(im, PHY_INTEGER);
                shape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
                return m;
            }
        }
        return nullptr;
    }

    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_;
    std::vector<glm::vec3> vertices_;
    std::vector<int> indices_;
};

TEST_P(RayReference, SameHitDistanceAndNormalAsBullet) {
    const ShapeCase& c = GetParam();
    const glm::vec3 pos(1.0f, 2.0f, -1.5f);
    Collider* collider = Make(c, pos);
    ASSERT_NE(collider, nullptr);
    const glm::quat rot = collider->transform()->rotation();
    const btTransform xf(btQuaternion(rot.x, rot.y, rot.z, rot.w), Bt(pos));
    const bool solid = c.kind != ShapeCase::Mesh;

    // Bullet's signed distance from a point to the solid (negative inside), with the nearest
    // surface point.
    auto distance = [&](const glm::vec3& p, glm::vec3* nearest = nullptr) {
        btGjkEpaSolver2::sResults r;
        float d =
            btGjkEpaSolver2::SignedDistance(Bt(p), 0.0f, static_cast<btConvexShape*>(shape_.get()), xf, r);
        if (nearest) *nearest = Glm(r.witnesses[0]);
        return d;
    };
    // The reference answer for a solid: along a ray the distance is convex, so its minimum says
    // whether the ray meets the solid, and the first zero before it says where.
    struct Answer {
        bool hit = false;
        bool grazing = false;  // passes within a millimetre: either answer is right
        float t = 0.0f;
        glm::vec3 normal{0.0f};
    };
    auto reference = [&](const glm::vec3& o, const glm::vec3& d, float maxT) {
        Answer a;
        float lo = 0.0f, hi = maxT;
        for (int k = 0; k < 60; ++k) {
            float m1 = lo + (hi - lo) / 3.0f, m2 = hi - (hi - lo) / 3.0f;
            if (distance(o + d * m1) < distance(o + d * m2))
                hi = m2;
            else
                lo = m1;
        }
        float tMin = (lo + hi) * 0.5f;
        float dMin = std::min({distance(o + d * tMin), distance(o), distance(o + d * maxT)});
        if (std::abs(dMin) < 1e-3f) a.grazing = true;
        if (dMin > 0.0f) return a;
        if (distance(o + d * maxT) <= 0.0f) tMin = maxT;
        lo = 0.0f;
        hi = tMin;
        for (int k = 0; k < 40; ++k) {
            float m = (lo + hi) * 0.5f;
            (distance(o + d * m) > 0.0f ? lo : hi) = m;
        }
        a.hit = true;
        a.t = hi;
        glm::vec3 back = o + d * std::max(0.0f, a.t - 0.01f), nearest;
        distance(back, &nearest);
        a.normal = glm::normalize(back - nearest);
        return a;
    };
    // Meshes are surfaces: Bullet's triangle ray test is exact.
    btCollisionObject object;
    object.setCollisionShape(shape_.get());
    object.setWorldTransform(xf);
    auto meshReference = [&](const glm::vec3& o, const glm::vec3& d, float maxT) {
        Answer a;
        const btVector3 from = Bt(o), to = Bt(o + d * maxT);
        btCollisionWorld::ClosestRayResultCallback cb(from, to);
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                        btTransform(btQuaternion::getIdentity(), to), &object, shape_.get(),
                                        xf, cb);
        a.hit = cb.hasHit();
        a.t = cb.m_closestHitFraction * maxT;
        a.normal = a.hit ? glm::normalize(Glm(cb.m_hitNormalWorld)) : glm::vec3(0.0f);
        a.grazing = a.hit && std::abs(glm::dot(a.normal, d)) < 1e-3f;
        return a;
    };

    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), zeroOne(0.0f, 1.0f);
    auto randomDir = [&] {
        glm::vec3 d;
        do
            d = {unit(rng), unit(rng), unit(rng)};
        while (glm::length(d) < 0.1f || glm::length(d) > 1.0f);
        return glm::normalize(d);
    };
    // Points in the shape's own frame, so that rotated shapes get as many origins inside.
    const glm::vec3 half = c.kind == ShapeCase::Sphere    ? glm::vec3(c.size.x)
                           : c.kind == ShapeCase::Capsule ? glm::vec3(c.size.x, c.size.y * 0.5f, c.size.x)
                                                          : c.size * 0.5f;
    auto pointNear = [&](float spread) {
        return pos + rot * (half * spread * glm::vec3(unit(rng), unit(rng), unit(rng)));
    };

    int hits = 0, inside = 0, misses = 0;
    for (int i = 0; i < 400; ++i) {
        // Half from around the shape (many start inside), half from afar aimed into it.
        glm::vec3 origin = i % 2 ? pointNear(1.3f) : pointNear(1.0f) + randomDir() * 6.0f;
        glm::vec3 dir = i % 4 == 1 ? randomDir() : pointNear(0.9f) - origin;
        if (glm::length(dir) < 1e-3f) continue;
        dir = glm::normalize(dir);
        const float maxDistance = 3.0f + 6.0f * zeroOne(rng);
        RaycastHit ours;
        bool got = Physics::Raycast(origin, dir, ours, maxDistance, Physics::kAllLayers);
        SCOPED_TRACE(testing::Message()
                     << "ray " << i << " from (" << origin.x << ", " << origin.y << ", " << origin.z
                     << ") along (" << dir.x << ", " << dir.y << ", " << dir.z << ") for " << maxDistance);
        if (got) {
            EXPECT_EQ(ours.collider.get(), collider);
        }
        if (solid) {
            float d0 = distance(origin);
            if (std::abs(d0) < 1e-3f) continue;  // on the surface: either answer is right
            if (d0 < 0.0f) {
                ++inside;
                ASSERT_TRUE(got) << "a ray from inside reports the shape";
                EXPECT_EQ(ours.distance, 0.0f);
                EXPECT_NEAR(glm::dot(ours.normal, -dir), 1.0f, 1e-5f);
                continue;
            }
        }
        Answer ref = solid ? reference(origin, dir, maxDistance) : meshReference(origin, dir, maxDistance);
        if (ref.grazing || (ref.hit && std::abs(ref.t - maxDistance) < 1e-3f)) continue;
        ASSERT_EQ(got, ref.hit) << (got ? "only ours hit" : "only Bullet hit");
        if (!got) {
            ++misses;
            continue;
        }
        ++hits;
        EXPECT_NEAR(ours.distance, ref.t, 2e-3f);
        EXPECT_NEAR(glm::distance(ours.point, origin + dir * ours.distance), 0.0f, 1e-4f);
        if (glm::dot(ours.normal, ref.normal) < 0.995f) {
            // Next to an edge of a box the normal may be either face's.
            glm::vec3 local = glm::inverse(rot) * (ours.point - pos);
            int onFaces = 0;
            for (int k = 0; k < 3; ++k)
                onFaces += std::abs(std::abs(local[k]) - c.size[k] * 0.5f) < 0.02f;
            EXPECT_TRUE(c.kind == ShapeCase::Box && onFaces >= 2)
                << "normal (" << ours.normal.x << ", " << ours.normal.y << ", " << ours.normal.z
                << "), Bullet's (" << ref.normal.x << ", " << ref.normal.y << ", " << ref.normal.z << ")";
        }
    }
    // Every kind of answer was compared, not just misses.
    EXPECT_GE(hits, 100);
    EXPECT_GE(misses, 20);
    if (solid) {
        EXPECT_GE(inside, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, RayReference,
    ::testing::Values(ShapeCase{"Box", ShapeCase::Box, {2.0f, 1.0f, 3.0f}, {0, 0, 0}},
                      ShapeCase{"RotatedBox", ShapeCase::Box, {0.5f, 2.0f, 1.5f}, {30, 45, 10}},
                      ShapeCase{"Sphere", ShapeCase::Sphere, {1.2f, 0, 0}, {0, 0, 0}},
                      ShapeCase{"Capsule", ShapeCase::Capsule, {0.4f, 2.0f, 0}, {0, 0, 0}},
                      ShapeCase{"TiltedCapsule", ShapeCase::Capsule, {0.5f, 3.0f, 0}, {60, 20, 0}},
                      ShapeCase{"Mesh", ShapeCase::Mesh, {2.0f, 1.0f, 3.0f}, {0, 30, 0}},
                      ShapeCase{"TiltedMesh", ShapeCase::Mesh, {1.5f, 2.0f, 1.0f}, {20, -40, 15}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
