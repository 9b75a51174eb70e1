/*
 * Moves an agent over a navigation mesh by steering along a Detour path corridor. Step drives it:
 * it attaches to a mesh if needed, takes over transform changes made elsewhere, replans when links
 * have changed, then steers, moves and turns. NavAgentState holds the shared runtime state, where
 * the corridor has the position on the mesh and the remaining polygons, and `pos` mirrors it
 * except on a link. On an off-mesh link the agent stops steering itself until CompleteOffMeshLink
 * is called, and destinations given meanwhile are only stored. Each method that uses the corridor
 * must first make sure that data() still matches the mesh.
 */
#include "engine/nav/nav_mesh_agent.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"
#include "engine/math/vec.h"
#include "engine/nav/nav_internal.h"
#include "engine/nav/nav_world.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshAgent);

namespace {
constexpr int kMaxCorridor = 2048;
constexpr int kLookCorners = 4;
constexpr float kWarpSearchRadius = 10.0f;

// Drops the height so that speeds, corner distances and headings are measured on the ground plane.
glm::vec3 Flat(const glm::vec3& v) {
    return glm::vec3(v.x, 0.0f, v.z);
}
}  // namespace

// Two counters detect change: `generation` belongs to the surface's mesh and decides whether the
// corridor's polygon references are still valid, while `worldGeneration` is compared in Step to
// decide whether the path needs another look.
struct NavAgentState {
    dtPathCorridor corridor;
    Ref<NavMeshSurface> surface;
    uint64_t generation = 0;
    uint64_t worldGeneration = 0;
    bool attached = false;
    bool hasPath = false;
    bool hasDestination = false;
    glm::vec3 destination{0.0f};
    NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
    bool onLink = false;
    // A destination given on a link: planned once the link is complete.
    bool replanAfterLink = false;
    OffMeshLinkData link;
    glm::vec3 pos{0.0f};      // on the mesh, without the base offset
    glm::vec3 written{0.0f};  // the transform position last written
    bool wroteOnce = false;
    glm::vec3 velocity{0.0f};
    glm::vec3 desired{0.0f};
    glm::vec3 steering{0.0f};
    dtQueryFilter filter;

    // Returns null once the surface is gone, disabled or rebuilt under a new generation, so that
    // old polygon references are not used on a different mesh.
    NavSurfaceData* data() const {
        NavMeshSurface* s = surface.get();
        if (!s || !s->isActiveAndEnabled()) return nullptr;
        NavSurfaceData* d = s->data();
        return d && d->generation == generation ? d : nullptr;
    }
};

NavMeshAgent::NavMeshAgent() : state_(std::make_unique<NavAgentState>()) {
    // The corridor needs its polygon buffer before any reset or setCorridor, so it is allocated
    // here once at full size.
    state_->corridor.init(kMaxCorridor);
}

NavMeshAgent::~NavMeshAgent() {
    if (auto* w = NavWorld::Find()) w->RemoveAgent(this);
}

void NavMeshAgent::Awake() {
    if (autoTraverseOffMeshLink_)
        Log::Warning("NavMeshAgent \"{}\": automatic link traversal is not supported; the game crosses links",
                     gameObject()->name());
}

void NavMeshAgent::OnEnable() {
    // Makes the next Attach search again from the transform, which may have moved while the agent
    // was disabled.
    state_->attached = false;
    NavWorld::Get().AddAgent(this);
}

void NavMeshAgent::OnDisable() {
    if (auto* w = NavWorld::Find()) w->RemoveAgent(this);
    // The destination is kept, so an agent that is enabled again plans toward it when it attaches.
    state_->attached = false;
    state_->onLink = false;
    state_->link = {};
    state_->velocity = state_->desired = glm::vec3(0.0f);
}

bool NavMeshAgent::Usable() const {
    return state_ && isActiveAndEnabled();
}

void NavMeshAgent::WriteTransform() {
    auto& st = *state_;
    if (!updatePosition_) return;
    glm::vec3 p = st.pos + glm::vec3(0.0f, baseOffset_, 0.0f);
    transform()->setPosition(p);
    // Remembering the written position lets TakeExternalMove tell the agent's own writes from
    // those of other code.
    st.written = p;
    st.wroteOnce = true;
}

// Puts the agent on the nearest polygon of any surface: within `radius` of `at`, or, with a
// negative radius, within each surface's query extents.
bool NavMeshAgent::AttachNearest(NavWorld& world, const glm::vec3& at, float radius, glm::vec3& point) {
    auto& st = *state_;
    float bestDist = std::numeric_limits<float>::infinity();
    NavMeshSurface* best = nullptr;
    dtPolyRef bestRef = 0;
    for (auto* s : world.surfaces()) {
        auto* d = s->data();
        if (!d) continue;
        glm::vec3 p;
        float dist;
        glm::vec3 extents = radius < 0.0f ? PathQueryExtents(d->settings) : glm::vec3(radius);
        float maxDist = radius < 0.0f ? std::numeric_limits<float>::infinity() : radius;
        dtPolyRef ref = NearestPoly(*d, st.filter, at, extents, maxDist, p, dist);
        // The strict comparison keeps the surface listed first on a tie. `point` is written only
        // when a polygon is found.
        if (ref && dist < bestDist) {
            bestDist = dist;
            best = s;
            bestRef = ref;
            point = p;
        }
    }
    if (!best) return false;
    st.surface = best;
    st.generation = best->data()->generation;
    st.worldGeneration = world.generation();
    // Starts a corridor of one polygon, which drops any earlier path; callers clear or replan
    // hasPath themselves.
    st.corridor.reset(bestRef, F(point));
    st.attached = true;
    return true;
}

bool NavMeshAgent::Attach() {
    auto& st = *state_;
    // The usual case on each call: the mesh is unchanged and nothing is searched. After a rebuild
    // data() is null and the agent is placed anew below.
    if (st.attached && st.data()) return true;
    st.attached = false;
    // A mesh built while the game moves the agent over a link: attach where the link leaves it.
    if (st.onLink) return false;
    auto* world = NavWorld::Find();
    if (!world) return false;
    st.filter = MakeFilter(areaMask_);
    glm::vec3 from = transform()->position() - glm::vec3(0.0f, baseOffset_, 0.0f);
    glm::vec3 bestPt;
    if (!AttachNearest(*world, from, -1.0f, bestPt)) return false;
    // The old path refers to the previous mesh, so it is dropped before planning. The position is
    // settled first because Plan starts from the corridor.
    st.hasPath = false;
    st.pos = bestPt;
    WriteTransform();
    // A mesh built under a walking agent: carry on to where it was going.
    if (st.hasDestination) Plan(st.destination);
    return true;
}

// Finds a polygon path from the corridor's current position and loads it into the corridor. It
// needs an attached agent and does not attach by itself, which lets Attach call it. A partial path
// counts as success. On failure the corridor shrinks to the polygon under the agent, and the
// stored destination stays for a later attempt.
bool NavMeshAgent::Plan(const glm::vec3& target) {
    auto& st = *state_;
    NavSurfaceData* d = st.data();
    if (!d) return false;
    dtPolyRef start = st.corridor.getFirstPoly();
    if (!start || !d->mesh->isValidPolyRef(start)) return false;
    std::vector<dtPolyRef> polys;
    glm::vec3 end;
    st.status = FindPath(*d, st.filter, start, V(st.corridor.getPos()), target, polys, end);
    st.worldGeneration = NavWorld::Get().generation();
    if (st.status == NavMeshPathStatus::PathInvalid) {
        st.hasPath = false;
        st.corridor.reset(start, st.corridor.getPos());
        return false;
    }
    st.corridor.setCorridor(F(end), polys.data(), static_cast<int>(polys.size()));
    st.hasPath = true;
    return true;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!Usable()) return false;
    auto& st = *state_;
    // Stored before anything can fail, so that Attach can plan toward it once a mesh exists, even
    // though this call then returns false.
    st.destination = target;
    st.hasDestination = true;
    if (st.onLink) {
        st.replanAfterLink = true;
        return true;
    }
    // Before the first build the destination waits for the mesh.
    if (!Attach()) return false;
    TakeExternalMove();
    return Plan(target);
}

glm::vec3 NavMeshAgent::destination() const {
    auto& st = *state_;
    // With a path this is its end on the mesh, which can differ from the point asked for; without
    // one it is the stored request, or the agent's own position.
    if (st.hasPath) return V(st.corridor.getTarget());
    return st.hasDestination ? st.destination : st.pos;
}

bool NavMeshAgent::SetPath(const NavMeshPath& path) {
    if (!Usable()) return false;
    if (path.status() == NavMeshPathStatus::PathInvalid || path.corners().empty()) {
        // An unusable path also cancels the one being followed.
        ResetPath();
        return false;
    }
    auto& st = *state_;
    st.destination = path.target;
    st.hasDestination = true;
    // The path starts on this side of the link: plan anew from the far side.
    if (st.onLink) {
        st.replanAfterLink = true;
        return true;
    }
    if (!Attach()) return false;
    TakeExternalMove();
    NavSurfaceData* d = st.data();
    // The polygons can be taken over only if they come from this very mesh build and begin with
    // the polygon the agent stands on. Otherwise only the path's target is used and a new plan is
    // made.
    bool sameMesh = d && path.surface.get() == st.surface.get() && path.generation == d->generation &&
                    !path.polygons.empty() && path.polygons.front() == st.corridor.getFirstPoly();
    if (!sameMesh) return Plan(path.target);
    std::vector<dtPolyRef> polys(path.polygons.begin(), path.polygons.end());
    st.corridor.setCorridor(F(path.corners().back()), polys.data(), static_cast<int>(polys.size()));
    st.status = path.status();
    st.hasPath = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    if (!state_) return;
    auto& st = *state_;
    st.hasPath = false;
    st.hasDestination = false;
    st.replanAfterLink = false;
    st.status = NavMeshPathStatus::PathInvalid;
    st.velocity = st.desired = glm::vec3(0.0f);
    // Shortens the corridor to the current polygon. On a link this is skipped, since the corridor
    // already stands at the far end while the agent is still crossing.
    if (st.attached && !st.onLink && st.corridor.getFirstPoly())
        st.corridor.reset(st.corridor.getFirstPoly(), st.corridor.getPos());
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    if (!Usable()) return false;
    auto& st = *state_;
    auto* world = NavWorld::Find();
    if (!world) return false;
    st.filter = MakeFilter(areaMask_);
    glm::vec3 bestPt;
    // When no mesh lies within the search radius the call fails here, leaving position, path and
    // link state untouched.
    if (!AttachNearest(*world, position, kWarpSearchRadius, bestPt)) return false;
    st.onLink = false;
    st.replanAfterLink = false;
    st.link = {};
    st.hasPath = false;
    st.hasDestination = false;
    st.status = NavMeshPathStatus::PathInvalid;
    st.velocity = st.desired = glm::vec3(0.0f);
    st.pos = bestPt;
    WriteTransform();
    return true;
}

// Shifts the agent by an offset and keeps its path. On the mesh the corridor limits the move to
// walkable ground and its result is read back; on a link the offset applies freely.
void NavMeshAgent::Move(const glm::vec3& offset) {
    if (!Usable() || !Attach()) return;
    auto& st = *state_;
    TakeExternalMove();
    if (st.onLink) {
        st.pos += offset;
    } else {
        NavSurfaceData* d = st.data();
        st.corridor.movePosition(F(st.pos + offset), d->query, &st.filter);
        st.pos = V(st.corridor.getPos());
    }
    WriteTransform();
}

// Sets the agent to a given transform position and stops it. Unlike Move, `pos` keeps the given
// point instead of reading back the corridor, which only follows as far as the mesh lets it.
void NavMeshAgent::Pull(const glm::vec3& position) {
    if (!Usable()) return;
    auto& st = *state_;
    TakeExternalMove();
    st.pos = position - glm::vec3(0.0f, baseOffset_, 0.0f);
    st.velocity = st.desired = glm::vec3(0.0f);
    if (!st.onLink)
        if (NavSurfaceData* d = st.data()) st.corridor.movePosition(F(st.pos), d->query, &st.filter);
    WriteTransform();
}

void NavMeshAgent::CompleteOffMeshLink() {
    if (!Usable()) return;
    auto& st = *state_;
    if (!st.onLink) return;
    TakeExternalMove();
    // Has to be cleared before Attach below, which refuses to attach while the agent is on a link.
    st.onLink = false;
    st.link = {};
    st.velocity = glm::vec3(0.0f);
    // Reads the flag and clears it in one step, so a destination given during the crossing is
    // planned once.
    bool replan = std::exchange(st.replanAfterLink, false);
    NavSurfaceData* d = st.data();
    if (!d) {
        // Rebuilt while on the link: start again from where the game left the agent (which
        // plans toward the destination).
        st.attached = false;
        Attach();
        return;
    }
    // The corridor already stands on the far side; settle on the nearest point of it.
    st.corridor.movePosition(F(st.pos), d->query, &st.filter);
    st.pos = V(st.corridor.getPos());
    WriteTransform();
    if (replan && st.hasDestination)
        Plan(st.destination);
    else if (st.hasPath && st.corridor.getPathCount() == 0)
        st.hasPath = false;
}

// Takes over a transform position set by other code since the last write. It does nothing before
// the first write, when there is nothing to compare with, or when the agent does not control the
// position. Callers run it before using `pos`, otherwise their next WriteTransform would undo the
// outside move.
void NavMeshAgent::TakeExternalMove() {
    auto& st = *state_;
    if (!updatePosition_ || !st.wroteOnce) return;
    glm::vec3 now = transform()->position();
    if (glm::distance(now, st.written) < 1e-5f) return;
    glm::vec3 p = now - glm::vec3(0.0f, baseOffset_, 0.0f);
    NavSurfaceData* d = st.data();
    st.written = now;
    // Without a usable mesh, or while crossing a link, the new position is accepted as it is.
    if (st.onLink || !d) {
        st.pos = p;
        return;
    }
    // Off the walkable surface the agent stops at its edge.
    st.corridor.movePosition(F(p), d->query, &st.filter);
    st.pos = V(st.corridor.getPos());
    WriteTransform();
}

void NavMeshAgent::Turn(float dt) {
    if (!updateRotation_) return;
    glm::vec3 v = Flat(state_->velocity);
    // At very low speed the direction is mostly noise, so the agent keeps its heading.
    if (glm::length(v) < 0.1f) return;
    float target = Vec::Heading(v);
    float current = transform()->eulerAngles().y;
    // Picks the shorter way round: from -170 to 170 the difference of 340 becomes -20. With a step
    // of 6 degrees the new yaw is -176.
    float delta = std::remainder(target - current, 360.0f);
    float step = angularSpeed_ * dt;
    float yaw = current + std::clamp(delta, -step, step);
    transform()->setEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
}

void NavMeshAgent::Step(float dt) {
    if (!Usable()) return;
    auto& st = *state_;
    if (!Attach()) return;
    // May move the corridor, so it comes before any corner or distance is computed from it.
    TakeExternalMove();
    NavSurfaceData* d = st.data();
    if (!d || !(dt > 0.0f)) return;
    // While on a link the position comes from outside calls; nothing is steered here.
    if (st.onLink) {
        st.desired = glm::vec3(0.0f);
        return;
    }
    // A link switched off (or on) since the plan: plan again toward the same end.
    auto* world = NavWorld::Find();
    if (st.hasPath && world && st.worldGeneration != world->generation()) {
        // A complete path whose polygons all still pass the filter is kept. A partial one is
        // always tried again, because a link that was switched on may now let it reach the target.
        if (!st.corridor.isValid(kMaxCorridor, d->query, &st.filter) ||
            st.status == NavMeshPathStatus::PathPartial)
            Plan(st.hasDestination ? st.destination : V(st.corridor.getTarget()));
        // Recorded even when no plan was made, so the check runs once per change and not on every
        // step.
        st.worldGeneration = world->generation();
    }
    // Without a path, or while stopped, the agent slows down at its acceleration and glides along
    // the mesh. Stopping keeps the path, so the agent can resume it.
    if (!st.hasPath || stopped_) {
        st.desired = glm::vec3(0.0f);
        st.velocity = Vec::MoveTowards(st.velocity, glm::vec3(0.0f), acceleration_ * dt);
        if (glm::length(st.velocity) > 1e-4f) {
            st.corridor.movePosition(F(st.pos + st.velocity * dt), d->query, &st.filter);
            st.pos = V(st.corridor.getPos());
            WriteTransform();
        }
        return;
    }

    float cornerVerts[kLookCorners * 3];
    unsigned char cornerFlags[kLookCorners];
    dtPolyRef cornerPolys[kLookCorners];
    // Looks ahead at no more than kLookCorners corners. The first is the steering target, and the
    // flags show whether the path's end or a link is in sight.
    int n =
        st.corridor.findCorners(cornerVerts, cornerFlags, cornerPolys, kLookCorners, d->query, &st.filter);
    glm::vec3 target = n > 0 ? V(cornerVerts) : st.pos;
    st.steering = target;
    bool atLink = n > 0 && (cornerFlags[0] & DT_STRAIGHTPATH_OFFMESH_CONNECTION);
    bool atEnd = n == 0 || (cornerFlags[n - 1] & DT_STRAIGHTPATH_END);
    float toCorner = glm::length(Flat(target - st.pos));

    // The distance at which a link counts as reached is half the radius, kept within 0.1 to 0.5: a
    // radius of 0.5 gives 0.25.
    if (atLink && toCorner <= std::clamp(radius_ * 0.5f, 0.1f, 0.5f)) {
        dtPolyRef refs[2];
        float start[3], end[3];
        dtPolyRef linkRef = cornerPolys[0];
        // On success the corridor jumps to the far end of the link while `pos` stays on the near
        // side, which is why other methods check onLink before reading the corridor's position.
        if (st.corridor.moveOverOffmeshConnection(linkRef, refs, start, end, d->query)) {
            st.onLink = true;
            st.link.valid = true;
            st.link.linkType = OffMeshLinkType::LinkTypeManual;
            st.link.startPos = V(start);
            st.link.endPos = V(end);
            const NavLinkEntry* e = d->LinkByRef(linkRef);
            st.link.offMeshLink = e ? e->link : nullptr;
            st.link.activated = e && e->link && e->link->usable();
            st.velocity = st.desired = glm::vec3(0.0f);
            return;
        }
    }

    // Distance to the point where the agent must stand still: the path end or a link start.
    float brake = std::numeric_limits<float>::infinity();
    if (n == 0) {
        brake = 0.0f;
    } else if (atEnd || atLink) {
        // Adds up the visible corners to the end: legs of 3 and 4 with a stoppingDistance of 1
        // leave a brake distance of 6.
        float along = glm::length(Flat(V(cornerVerts) - st.pos));
        for (int i = 1; i < n; ++i)
            along += glm::length(Flat(V(&cornerVerts[i * 3]) - V(&cornerVerts[(i - 1) * 3])));
        brake = atLink ? toCorner : std::max(0.0f, along - stoppingDistance_);
        if (atEnd && !atLink && along <= stoppingDistance_) brake = 0.0f;
    }
    float desiredSpeed = speed_;
    if (brake <= 0.0f)
        desiredSpeed = 0.0f;
    else if ((autoBraking_ || atLink) && std::isfinite(brake))
        desiredSpeed = std::min(speed_, std::sqrt(2.0f * std::max(acceleration_, 1e-3f) * brake));
    glm::vec3 dir = toCorner > 1e-5f ? Flat(target - st.pos) / toCorner : glm::vec3(0.0f);
    st.desired = dir * desiredSpeed;
    // Limits the change of velocity, so turns and starts are gradual: acceleration 8 and dt 0.02
    // allow a change of 0.16.
    st.velocity = Vec::MoveTowards(st.velocity, st.desired, acceleration_ * dt);
    glm::vec3 step = st.velocity * dt;
    // Never step past the corner where the agent has to stop.
    if (std::isfinite(brake) && atLink && glm::length(step) > toCorner) step = dir * toCorner;
    if (glm::length(step) > 1e-7f) {
        // The corridor may shorten or bend the step at the edge of the mesh, so the position is
        // read back and not computed from the step.
        st.corridor.movePosition(F(st.pos + step), d->query, &st.filter);
        st.pos = V(st.corridor.getPos());
        // Tries to shortcut the corridor toward the farthest visible corner. It is skipped when
        // the next corner is a link.
        if (n > 1 && !atLink)
            st.corridor.optimizePathVisibility(&cornerVerts[(n - 1) * 3], radius_ * 30.0f, d->query,
                                               &st.filter);
    }
    WriteTransform();
    Turn(dt);
}

bool NavMeshAgent::hasPath() const {
    return state_ && state_->hasPath;
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
    return state_ ? state_->status : NavMeshPathStatus::PathInvalid;
}

// Rebuilds the corners from the corridor on each call, so frequent callers pay for a new search
// for corners. Without a path or a valid mesh the result is an empty, invalid path.
NavMeshPath NavMeshAgent::path() const {
    NavMeshPath out;
    auto& st = *state_;
    NavSurfaceData* d = st.data();
    if (!st.hasPath || !d || !isActiveAndEnabled()) return out;
    std::vector<glm::vec3> corners;
    glm::vec3 from = V(st.corridor.getPos());
    // On a link the path runs from the agent to the link's end and on from there, because the
    // corridor no longer contains the near side.
    if (st.onLink) {
        corners.push_back(st.pos);
        from = st.link.endPos;
    }
    std::vector<glm::vec3> rest;
    Status straight = StraightPath(*d, from, V(st.corridor.getTarget()), st.corridor.getPath(),
                                   st.corridor.getPathCount(), rest);
    if (st.onLink && !rest.empty()) rest.front() = st.link.endPos;
    corners.insert(corners.end(), rest.begin(), rest.end());
    // A list cut at the corner limit ends short of the target, so it is reported as partial.
    bool truncated = !straight && straight.code() == ErrorCode::Truncated;
    out.Set(truncated ? NavMeshPathStatus::PathPartial : st.status, std::move(corners));
    out.polygons.assign(st.corridor.getPath(), st.corridor.getPath() + st.corridor.getPathCount());
    out.surface = st.surface;
    out.generation = st.generation;
    out.target = V(st.corridor.getTarget());
    return out;
}

// Measures along the corners in 3D, whereas braking uses ground distance. The result is 0 without
// a path too, so it does not prove arrival by itself.
float NavMeshAgent::remainingDistance() const {
    if (!state_ || !state_->hasPath) return 0.0f;
    NavMeshPath p = path();
    if (p.corners().empty()) return 0.0f;
    float len = p.length();
    // On a link the first corner is already the agent's position; otherwise the gap between the
    // agent and the corridor's first corner is added.
    if (!state_->onLink) len += glm::distance(state_->pos, p.corners().front());
    return len;
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    return state_ ? state_->desired : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::velocity() const {
    return state_ ? state_->velocity : glm::vec3(0.0f);
}

void NavMeshAgent::setVelocity(const glm::vec3& v) {
    // The next Step starts from this velocity and pulls it back toward the desired one within the
    // acceleration limit.
    if (state_) state_->velocity = v;
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    return state_ ? state_->steering : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    return state_ ? state_->pos + glm::vec3(0.0f, baseOffset_, 0.0f) : glm::vec3(0.0f);
}

bool NavMeshAgent::isOnNavMesh() const {
    // Turns false as soon as the surface is rebuilt or disabled, and stays so until the agent
    // attaches again.
    return state_ && isActiveAndEnabled() && state_->attached && state_->data();
}

bool NavMeshAgent::isOnOffMeshLink() const {
    return state_ && isActiveAndEnabled() && state_->onLink;
}

OffMeshLinkData NavMeshAgent::currentOffMeshLinkData() const {
    if (!isOnOffMeshLink()) return {};
    OffMeshLinkData d = state_->link;
    // Asked again on each call, since a link can be switched off after the agent has entered it.
    d.activated = d.offMeshLink && d.offMeshLink->usable();
    return d;
}

// Stores settings only. The path, destination and link state are not archived, so an agent read
// back has to be given its destination again.
void NavMeshAgent::Serialize(Archive& a) {
    Super::Serialize(a);
    a("speed", speed_);
    a("acceleration", acceleration_);
    a("angularSpeed", angularSpeed_);
    a("stoppingDistance", stoppingDistance_);
    a("autoBraking", autoBraking_);
    a("autoTraverseOffMeshLink", autoTraverseOffMeshLink_);
    a("radius", radius_);
    a("height", height_);
    a("baseOffset", baseOffset_);
    a("updatePosition", updatePosition_);
    a("updateRotation", updateRotation_);
    a("areaMask", areaMask_);
}

}  // namespace engine
