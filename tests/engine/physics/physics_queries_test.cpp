// Each query kind against a small fixed scene, with layer masks and trigger policies.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace engine::test {
namespace {

using Q = QueryTriggerInteraction;

// Ground slab (top at y 0), a wall across +z, a trigger ball, an actor capsule and a ramp.
class PhysicsQueries : public PhysicsFixture {
  protected:
    // Distances in the tests come from these placements. The wall's near face is at z 5.75 and it
    // spans x -3 to 3; the ball covers z 2.5 to 3.5 on the same line, so it hides the wall from a
    // ray that sees triggers. The actor stands at x 4 from y 0 to 2. The order of the calls
    // matters as well: overlap tests expect results in creation order, so moving a line here
    // changes their expected lists.
    void SetUp() override {
        PhysicsFixture::SetUp();
        Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, "Ground");
        Box("Wall", {0, 1.5f, 6}, {6, 3, 0.5f}, "Default");
        Sphere("TriggerBall", {0, 1, 3}, 0.5f, "Trigger", true);
        Capsule("Actor", {4, 1, 0}, 0.4f, 2.0f, "Actor");
        Mesh("Ramp", "Ramp", {-6, 0.5f, 0}, {2, 1, 4}, "Ground");
        Box("Tilted", {8, 1, 6}, {1, 1, 1}, "Default", false, {0, 45, 0});
    }
    // Reduces hits to object names, keeping their order, so an expected result is a plain list. A
    // hit without a collider becomes "?" and shows up as a mismatch instead of crashing the test.
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (auto& h : hits)
            out.push_back(h.collider ? h.collider->gameObject()->name() : "?");
        return out;
    }
    static std::vector<std::string> Names(const std::vector<Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs)
            out.push_back(c->gameObject()->name());
        return out;
    }
};

// One row of the cast table. The kinds share the fields but don't use them all: rays and lines
// ignore the size, and a line also ignores the distance because its end point fixes the length.
struct CastCase {
    // Used as the suffix of the gtest name, so it must be unique within the table and made of
    // letters, digits and underscores.
    const char* name;
    // Ray, Line, Sphere and Box report at most one hit, the nearest; the two "All" kinds report a
    // list.
    enum Kind { Ray, RayAll, Line, Sphere, SphereAll, Box } kind;
    glm::vec3 origin;
    glm::vec3 direction;  // or the line's end
    float size;           // sphere radius, box half extent
    float distance;
    std::vector<std::string> layers;  // empty: every layer
    Q triggers;
    std::vector<std::string> expected;  // nearest first
    // Zero is a real expectation, for casts that start inside a collider, so a negative value
    // marks rows that don't test the distance.
    float firstDistance = -1.0f;        // of the first hit, when not negative
};

// gtest finds this overload through the argument's namespace, so it has to stay beside the struct.
// Failure messages then show the row's name rather than its raw bytes.
void PrintTo(const CastCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixed scene with the parameter, so each row runs against a newly built scene.
class PhysicsCastTable : public PhysicsQueries, public ::testing::WithParamInterface<CastCase> {};

TEST_P(PhysicsCastTable, HitsInOrder) {
    const CastCase& c = GetParam();
    uint32_t mask = Physics::kAllLayers;
    // No layers means all of them, not none: the full mask is replaced just when the row names
    // some. With "Ground" and "Door" the result has exactly those two bits set.
    if (!c.layers.empty()) {
        mask = 0;
        for (auto& l : c.layers)
            mask |= 1u << L(l.c_str());
    }
    // Casts that report one hit add it here when they succeed, so a miss is an empty list and one
    // comparison serves the six kinds.
    std::vector<RaycastHit> hits;
    RaycastHit hit;
    Ray ray{c.origin, c.direction};
    switch (c.kind) {
        case CastCase::Ray:
            if (Physics::Raycast(ray, hit, c.distance, mask, c.triggers)) hits.push_back(hit);
            break;
        case CastCase::RayAll:
            hits = Physics::RaycastAll(ray, c.distance, mask, c.triggers);
            break;
        // Here the direction field holds the end point. It is passed on as it stands, and the ray
        // built above is not used.
        case CastCase::Line:
            if (Physics::Linecast(c.origin, c.direction, hit, mask, c.triggers)) hits.push_back(hit);
            break;
        case CastCase::Sphere:
            if (Physics::SphereCast(ray, c.size, hit, c.distance, mask, c.triggers)) hits.push_back(hit);
            break;
        case CastCase::SphereAll:
            hits = Physics::SphereCastAll(ray, c.size, c.distance, mask, c.triggers);
            break;
        // The single size becomes the half extent on all three axes, and the box is never turned
        // in this table.
        case CastCase::Box:
            if (Physics::BoxCast(c.origin, glm::vec3(c.size), c.direction, hit, glm::quat(1, 0, 0, 0),
                                 c.distance, mask, c.triggers))
                hits.push_back(hit);
            break;
    }
    EXPECT_EQ(Names(hits), c.expected);
    // A failed name comparison doesn't stop the test, so the first element is read only after
    // making sure that there is one.
    if (c.firstDistance >= 0.0f && !hits.empty()) {
        EXPECT_NEAR(hits[0].distance, c.firstDistance, 1e-4f);
    }
    // Equal distances are allowed. With fewer than two hits the loop has nothing to compare.
    for (size_t i = 1; i < hits.size(); ++i)
        EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

const glm::vec3 kFwd{0, 0, 1}, kDown{0, -1, 0};

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsCastTable,
    ::testing::Values(
        CastCase{"RayHitsTriggerByDefault",
                 CastCase::Ray,
                 {0, 1, 0},
                 kFwd,
                 0,
                 100,
                 {},
                 Q::UseGlobal,
                 {"TriggerBall"}},
        CastCase{"RayIgnoresTriggers", CastCase::Ray, {0, 1, 0}, kFwd, 0, 100, {}, Q::Ignore, {"Wall"}},
        CastCase{"RayMaskSkipsWall", CastCase::Ray, {0, 1, 0}, kFwd, 0, 100, {"Ground"}, Q::Collide, {}},
        CastCase{"RayTooShort", CastCase::Ray, {0, 1, 0}, kFwd, 0, 2.0f, {}, Q::Collide, {}},
        CastCase{"RayDownHitsGround",
                 CastCase::Ray,
                 {1, 5, 1},
                 kDown,
                 0,
                 10,
                 {"Ground"},
                 Q::UseGlobal,
                 {"Ground"}},
        CastCase{"RayFromInsideReportsIt",
                 CastCase::Ray,
                 {0, 1.5f, 6},
                 kFwd,
                 0,
                 10,
                 {},
                 Q::UseGlobal,
                 {"Wall"},
                 0},
        CastCase{"RayHitsCapsule", CastCase::Ray, {4, 1, -3}, kFwd, 0, 10, {}, Q::Ignore, {"Actor"}, 2.6f},
        // The 45 degree box is a diamond seen from above: 0.2 m off its centre line it begins
        // 0.5071 m before its centre.
        CastCase{"RayHitsRotatedBox",
                 CastCase::Ray,
                 {8.2f, 1, 0},
                 kFwd,
                 0,
                 10,
                 {},
                 Q::Ignore,
                 {"Tilted"},
                 5.4929f},
        CastCase{
            "RayFromInsideSphere", CastCase::Ray, {0, 1, 3}, kFwd, 0, 10, {}, Q::Collide, {"TriggerBall"}, 0},
        CastCase{
            "RayFromInsideCapsule", CastCase::Ray, {4, 1.5f, 0}, kFwd, 0, 10, {}, Q::Ignore, {"Actor"}, 0},
        CastCase{"RayFromInsideRotatedBox",
                 CastCase::Ray,
                 {8.3f, 1, 6},
                 kFwd,
                 0,
                 10,
                 {},
                 Q::Ignore,
                 {"Tilted"},
                 0},
        // A mesh is a surface: from inside the ramp the ray meets its slope above.
        CastCase{"RayFromInsideMesh",
                 CastCase::Ray,
                 {-6, 0.2f, 0.8f},
                 {0, 1, 0},
                 0,
                 10,
                 {},
                 Q::Ignore,
                 {"Ramp"},
                 0.5f},
        CastCase{"RayAllFromInside",
                 CastCase::RayAll,
                 {0, 1, 3},
                 kFwd,
                 0,
                 100,
                 {},
                 Q::Collide,
                 {"TriggerBall", "Wall"},
                 0},
        CastCase{"RayAllInOrder",
                 CastCase::RayAll,
                 {0, 1, 0},
                 kFwd,
                 0,
                 100,
                 {},
                 Q::Collide,
                 {"TriggerBall", "Wall"}},
        CastCase{"RayAllNoTriggers", CastCase::RayAll, {0, 1, 0}, kFwd, 0, 100, {}, Q::Ignore, {"Wall"}},
        CastCase{"RayAllDown",
                 CastCase::RayAll,
                 {-6, 5, 0},
                 kDown,
                 0,
                 10,
                 {"Ground"},
                 Q::Ignore,
                 {"Ramp", "Ground"}},
        CastCase{"LineStopsShort", CastCase::Line, {0, 1, 0}, {0, 1, 2}, 0, 0, {}, Q::Collide, {}},
        CastCase{"LineToWall", CastCase::Line, {0, 1, 0}, {0, 1, 8}, 0, 0, {}, Q::Ignore, {"Wall"}},
        CastCase{"LineMasked", CastCase::Line, {0, 1, 0}, {0, 1, 8}, 0, 0, {"Ground", "Door"}, Q::Ignore, {}},
        CastCase{"SphereCastGrazesActor",
                 CastCase::Sphere,
                 {3, 1, -5},
                 kFwd,
                 0.7f,
                 20,
                 {"Actor"},
                 Q::Ignore,
                 {"Actor"}},
        CastCase{
            "SphereCastMissesActor", CastCase::Sphere, {3, 1, -5}, kFwd, 0.5f, 20, {"Actor"}, Q::Ignore, {}},
        CastCase{"SphereCastStartsInside",
                 CastCase::Sphere,
                 {0, 0.2f, 0},
                 {0, 1, 0},
                 0.3f,
                 1,
                 {"Ground"},
                 Q::Ignore,
                 {"Ground"}},
        CastCase{"SphereCastAllSorted",
                 CastCase::SphereAll,
                 {0, 0.5f, -1},
                 kFwd,
                 0.6f,
                 20,
                 {},
                 Q::Collide,
                 {"Ground", "TriggerBall", "Wall"}},
        CastCase{"SphereCastAllNoTriggers",
                 CastCase::SphereAll,
                 {0, 1, -1},
                 kFwd,
                 0.6f,
                 20,
                 {"Default"},
                 Q::Ignore,
                 {"Wall"}},
        CastCase{
            "BoxCastHitsWall", CastCase::Box, {1, 1, 0}, kFwd, 0.4f, 20, {"Default"}, Q::Ignore, {"Wall"}},
        CastCase{"BoxCastHitsTilted",
                 CastCase::Box,
                 {8, 1, 0},
                 kFwd,
                 0.2f,
                 20,
                 {"Default"},
                 Q::Ignore,
                 {"Tilted"}},
        CastCase{
            "BoxCastPastTilted", CastCase::Box, {9.0f, 1, 0}, kFwd, 0.2f, 20, {"Default"}, Q::Ignore, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, RayHitCarriesPointNormalDistance) {
    RaycastHit hit;
    // Triggers are ignored, or the ball in front would be the nearest hit.
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit, 100, Physics::kAllLayers, Q::Ignore));
    // The wall is centred at z 6 and 0.5 thick, so its face is at 5.75; the normal there points
    // back towards the ray's start.
    EXPECT_NEAR(hit.distance, 5.75f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 5.75f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform()->gameObject()->name(), "Wall");
}

TEST_F(PhysicsQueries, SphereCastDistanceIsToFirstTouch) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Ray{{0, 1, 0}, {0, 0, 1}}, 0.25f, hit, 100, M({"Default"}), Q::Ignore));
    // The distance is how far the sphere's centre travels: 5.75 less the radius of 0.25. The hit
    // point lies on the wall's face, not at the centre, so it stays at 5.75.
    EXPECT_NEAR(hit.distance, 5.5f, 0.02f);
    EXPECT_NEAR(hit.point.z, 5.75f, 0.02f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.02f);
}

TEST_F(PhysicsQueries, CastStartingInsideIsAtDistanceZero) {
    // The footstep floor cast: a sphere inside a flat floor marker casting upward.
    Box("Carpet", {10, 0.05f, 10}, {2, 0.1f, 2}, "SFXFloor", true);
    // The ground also lies under this spot; the mask leaves it out, so the marker must be the sole
    // result.
    auto hits =
        Physics::SphereCastAll(Ray{{10, 0.0f, 10}, {0, 1, 0}}, 0.2f, 1.0f, M({"SFXFloor"}), Q::Collide);
    ASSERT_EQ(Names(hits), std::vector<std::string>{"Carpet"});
    // Compared exactly: a cast that starts in contact reports zero itself, not a small rounded
    // distance.
    EXPECT_EQ(hits[0].distance, 0.0f);
}

TEST_F(PhysicsQueries, ShapeCastsOntoALargeSlabMatchASmallBlock) {
    // Casts onto a 200 m slab are worked out on the part of it they can reach: each cast must
    // meet it as it meets a 2 m block, 1 m from the edge of either.
    Box("Slab", {60, -0.5f, 60}, {200, 1, 200}, "Door");
    // Both tops are at y 0, and the "Door" layer holds nothing else in this scene, so other
    // colliders cannot take the hit.
    Box("Block", {-60, -0.5f, 0}, {2, 1, 2}, "Door");
    // The slab begins at x 60 - 100 = -40 and the block at -61, so each spot lies 1 m inside its
    // edge and the same relative cast meets the same geometry.
    const glm::vec3 nearSlabEdge(-39, 0, 20), blockCentre(-60, 0, 0);
    struct Cast {
        const char* name;
        bool box;
        glm::vec3 from;  // relative to the spot
        glm::vec3 dir;
        float size;
        float yaw;
    };
    // Covers the top face, the side face and the upper edge. For example, the sphere at the side
    // starts 1 m before the face and should travel 1 - 0.3 = 0.7 on either body. The yaw has no
    // effect on the spheres.
    const Cast casts[] = {
        {"SphereDown", false, {0, 2, 0}, {0, -1, 0}, 0.3f, 0},
        {"TurnedBoxDown", true, {0.5f, 2, 0.2f}, {0, -1, 0}, 0.3f, 30},
        {"SphereAtSide", false, {-2, -0.5f, 0}, {1, 0, 0}, 0.3f, 0},
        {"SphereOverEdge", false, {-1.5f, 1, 0}, glm::normalize(glm::vec3(1, -1, 0)), 0.25f, 0},
        {"BoxOverEdge", true, {-1.6f, 1, 0.1f}, glm::normalize(glm::vec3(1, -1.2f, 0)), 0.2f, 15},
    };
    for (const auto& c : casts) {
        SCOPED_TRACE(c.name);
        RaycastHit onSlab, onBlock;
        // Runs the same cast at either spot, shifting just its start, so differences in the result
        // come from the body that was hit.
        auto cast = [&](const glm::vec3& spot, RaycastHit& hit) {
            return c.box ? Physics::BoxCast(spot + c.from, glm::vec3(c.size), c.dir, hit,
                                            Quat::Euler(0, c.yaw, 0), 5, M({"Door"}))
                         : Physics::SphereCast(spot + c.from, c.size, c.dir, hit, 5, M({"Door"}));
        };
        // Both casts must hit before the lines below read a collider from the results.
        ASSERT_TRUE(cast(nearSlabEdge, onSlab));
        ASSERT_TRUE(cast(blockCentre, onBlock));
        EXPECT_EQ(onSlab.collider->gameObject()->name(), "Slab");
        EXPECT_NEAR(onSlab.distance, onBlock.distance, 1e-3f);
        // Hit points are in world space; taking away each spot makes them comparable.
        EXPECT_NEAR(glm::distance(onSlab.point - nearSlabEdge, onBlock.point - blockCentre), 0.0f, 1e-2f);
        // For unit normals a dot product above 0.999 means that they differ by less than about 2.6
        // degrees.
        EXPECT_GT(glm::dot(onSlab.normal, onBlock.normal), 0.999f);
    }
}

TEST_F(PhysicsQueries, ColliderRaycastFollowsTheQueryRules) {
    // Looked up by the names given in SetUp; renaming an object there would break the dereference
    // here.
    auto* wall = GameObject::Find("Wall")->GetComponent<Collider>();
    auto* ball = GameObject::Find("TriggerBall")->GetComponent<Collider>();
    RaycastHit hit;
    // The collider alone: the trigger ball in front of the wall is not in the way.
    ASSERT_TRUE(wall->Raycast(Ray{{0, 1, 0}, {0, 0, 2}}, hit, 10));
    EXPECT_EQ(hit.collider.get(), wall);
    // The ray above was given a direction of length 2, yet the distance is in metres: measured in
    // direction lengths it would be 2.875.
    EXPECT_NEAR(hit.distance, 5.75f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    ASSERT_TRUE(ball->Raycast(Ray{{0, 1, 0}, {0, 0, 1}}, hit, 10));  // triggers included
    // The ball's near side is at 3 - 0.5 = 2.5.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    // The wall begins at 5.75, beyond the 5 m limit.
    EXPECT_FALSE(wall->Raycast(Ray{{0, 1, 0}, {0, 0, 1}}, hit, 5.0f));
    // From inside: at the start, facing the ray.
    ASSERT_TRUE(wall->Raycast(Ray{{0, 1.5f, 6}, {0, 0, 1}}, hit, 10));
    EXPECT_EQ(hit.distance, 0.0f);
    // Inside there is no surface at the start to take a normal from, so the result is the reversed
    // ray direction.
    EXPECT_EQ(hit.normal, glm::vec3(0, 0, -1));
    // A disabled collider is not there.
    wall->setEnabled(false);
    EXPECT_FALSE(wall->Raycast(Ray{{0, 1, 0}, {0, 0, 1}}, hit, 10));
}

// One row of the overlap table. Spheres read just the x of the size and ignore the angles; boxes
// use both in full.
struct OverlapCase {
    const char* name;
    bool box;
    glm::vec3 centre;
    glm::vec3 size;  // radius in x for spheres; half extents for boxes
    glm::vec3 euler;
    std::vector<std::string> layers;
    Q triggers;
    // Compared as an ordered list, so a correct set of colliders in another order fails too.
    std::vector<std::string> expected;  // creation order
};

void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class PhysicsOverlapTable : public PhysicsQueries, public ::testing::WithParamInterface<OverlapCase> {};

TEST_P(PhysicsOverlapTable, FindsInCreationOrder) {
    const OverlapCase& c = GetParam();
    uint32_t mask = Physics::kAllLayers;
    // As in the cast table, an empty list keeps the full mask.
    if (!c.layers.empty()) {
        mask = 0;
        for (auto& l : c.layers)
            mask |= 1u << L(l.c_str());
    }
    auto found = c.box ? Physics::OverlapBox(c.centre, c.size, Quat::Euler(c.euler), mask, c.triggers)
                       : Physics::OverlapSphere(c.centre, c.size.x, mask, c.triggers);
    EXPECT_EQ(Names(found), c.expected);
}

// Worked from the scene: the box centred at z 5.3 with half depth 0.3 ends at 5.6, short of the
// wall at 5.75. Turned by 45 degrees it reaches (0.5 + 0.3) * 0.707 = 0.566 further than its
// centre, to about 5.87, and touches. The sphere near the capsule is 0.81 from the nearest point
// of its axis, within 0.45 + 0.4 = 0.85. The sphere at y 0.6 with radius 0.7 dips 0.1 into the
// ground, so the ground stays in the result when triggers are ignored.
INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsOverlapTable,
    ::testing::Values(
        OverlapCase{"SphereTouchesGroundAndTrigger",
                    false,
                    {0, 0.6f, 2.5f},
                    {0.7f, 0, 0},
                    {},
                    {},
                    Q::Collide,
                    {"Ground", "TriggerBall"}},
        OverlapCase{
            "SphereIgnoresTrigger", false, {0, 0.6f, 2.5f}, {0.7f, 0, 0}, {}, {}, Q::Ignore, {"Ground"}},
        OverlapCase{"SphereMask",
                    false,
                    {0, 0.6f, 2.5f},
                    {0.7f, 0, 0},
                    {},
                    {"Trigger"},
                    Q::UseGlobal,
                    {"TriggerBall"}},
        OverlapCase{"SphereInAir", false, {0, 3, 0}, {0.5f, 0, 0}, {}, {}, Q::Collide, {}},
        OverlapCase{
            "SphereNearCapsule", false, {4.8f, 1.5f, 0}, {0.45f, 0, 0}, {}, {"Actor"}, Q::Collide, {"Actor"}},
        OverlapCase{
            "SphereOnRamp", false, {-6, 1.1f, 1.9f}, {0.2f, 0, 0}, {}, {"Ground"}, Q::Collide, {"Ramp"}},
        OverlapCase{
            "BoxOverWall", true, {0, 1, 5.5f}, {0.5f, 0.5f, 0.3f}, {}, {"Default"}, Q::Collide, {"Wall"}},
        OverlapCase{
            "BoxShortOfWall", true, {0, 1, 5.3f}, {0.5f, 0.5f, 0.3f}, {}, {"Default"}, Q::Collide, {}},
        OverlapCase{"RotatedBoxReachesWall",
                    true,
                    {0, 1, 5.3f},
                    {0.5f, 0.5f, 0.3f},
                    {0, 45, 0},
                    {"Default"},
                    Q::Collide,
                    {"Wall"}},
        OverlapCase{
            "BoxAllLayers", true, {0, 0.5f, 3}, {1, 0.6f, 1}, {}, {}, Q::Collide, {"Ground", "TriggerBall"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsQueries, ClosestPointOnEachShape) {
    struct Case {
        const char* name;
        glm::vec3 from;
        glm::vec3 expected;
    };
    // A point already inside comes back unchanged. The capsule is tried from above, where its cap
    // ends at y 2, and from the side, where 4 - 0.4 gives x 3.6.
    const Case cases[] = {
        {"Wall", {0, 1, 0}, {0, 1, 5.75f}},       {"Wall", {0, 1.5f, 6}, {0, 1.5f, 6}},  // inside
        {"TriggerBall", {0, 1, 0}, {0, 1, 2.5f}}, {"Actor", {4, 5, 0}, {4, 2, 0}},
        {"Actor", {0, 1, 0}, {3.6f, 1, 0}},
    };
    for (const auto& c : cases) {
        auto* go = GameObject::Find(c.name);
        // A missing object would otherwise be dereferenced on the next line.
        ASSERT_NE(go, nullptr);
        glm::vec3 p = Physics::ClosestPoint(c.from, go->GetComponent<Collider>());
        EXPECT_NEAR(glm::distance(p, c.expected), 0.0f, 1e-4f) << c.name;
    }
}

TEST_F(PhysicsQueries, DisabledAndMovedColliders) {
    auto* wall = GameObject::Find("Wall");
    wall->GetComponent<Collider>()->setEnabled(false);
    // The mask keeps the trigger ball out, so the wall is the one thing on this line that could be
    // hit.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, M({"Default"})));
    wall->GetComponent<Collider>()->setEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, M({"Default"})));
    // A moved transform reaches the physics world at the next sync.
    wall->transform()->setPosition({20, 1.5f, 6});
    // At x 20 the wall spans 17 to 23, clear of the ray. The sync passes the new place on before
    // the query.
    Physics::SyncTransforms();
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, M({"Default"})));
    // Deactivating the object has to hide its collider even though the component itself is still
    // enabled.
    wall->SetActive(false);
    wall->transform()->setPosition({0, 1.5f, 6});
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, 100, M({"Default"})));
}

TEST_F(PhysicsQueries, NonAllocFillsAtMostTheBuffer) {
    Collider* buffer[1];
    // Ground and ball both match, but there is room for one. The count is what was written, not
    // what was found, and the first in creation order is kept.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0.6f, 2.5f}, 0.7f, buffer, Physics::kAllLayers, Q::Collide),
              1);
    EXPECT_EQ(buffer[0]->gameObject()->name(), "Ground");
    RaycastHit hits[8];
    // With room to spare the count is the number of hits, ball and wall, and the remaining
    // elements must not be read.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray{{0, 1, 0}, {0, 0, 1}}, hits, 100, Physics::kAllLayers, Q::Collide),
              2);
}

TEST_F(PhysicsQueries, GlobalTriggerPolicy) {
    Physics::setQueriesHitTriggers(false);
    // Without a trigger argument the query follows the global setting, so the ball disappears from
    // the list.
    EXPECT_EQ(Names(Physics::RaycastAll(Ray{{0, 1, 0}, {0, 0, 1}}, 100)), std::vector<std::string>{"Wall"});
    // An explicit choice in the call overrides the global setting, which is still off here.
    EXPECT_EQ(Names(Physics::RaycastAll(Ray{{0, 1, 0}, {0, 0, 1}}, 100, Physics::kAllLayers, Q::Collide)),
              (std::vector<std::string>{"TriggerBall", "Wall"}));
}

}  // namespace
}  // namespace engine::test
