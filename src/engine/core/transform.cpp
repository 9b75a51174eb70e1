/*
 * Stores a pose local to the parent and derives world values by walking up the parent chain on
 * each call, so there is no cached world value to go stale. World setters convert their input into
 * the parent's space before storing it. Changes of pose or parent put the transform into a
 * process-wide queue, once until TakeChanged hands the queue over. The queue has no lock, so
 * transforms must not be changed from several threads at once.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"

namespace engine {

ENGINE_REGISTER_TYPE(Transform);

namespace {
// The rightmost factor acts first, so a vector turns about Z, then X, then Y. ToEulerZXY depends
// on this exact order.
glm::quat EulerZXY(const glm::vec3& deg) {
    glm::vec3 r = glm::radians(deg);
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// fmod keeps the sign, so -90 stays -90 and then becomes 270. Values within 1e-4 of a full turn
// become 0, so rounding noise just below zero does not read as almost 360.
float Wrap360(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    if (a >= 360.0f - 1e-4f) a = 0.0f;
    return a;
}

// Inverse of EulerZXY: R = Ry * Rx * Rz.
glm::vec3 ToEulerZXY(const glm::quat& q) {
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Column-major: m[col][row]. Row 1, column 2 holds -sin(x).
    float sx = -m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    sx = std::clamp(sx, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        // Both arguments of each atan2 carry the factor cos(x), which is positive here and cancels
        // out.
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With X near 90 or -90 degrees, Y and Z turn about the same axis and cannot be told
        // apart, so Z is set to 0 and Y takes the whole turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::vec3(Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z)));
}
// One queue for the process: the taker drains it every frame, and a transform leaves it when it
// is freed, so it never holds more than the live transforms. Never destroyed, so that transforms
// freed late at exit still find it.
std::vector<Ref<Transform>>& ChangedQueue() {
    static auto* queue = new std::vector<Ref<Transform>>();
    return *queue;
}
}  // namespace

// Leaves the queue in constant time by moving the last entry into the gap: with five entries and
// slot 1 freed, entry 4 moves to slot 1. Its changedSlot_ must follow, or its own destructor would
// remove the wrong entry.
Transform::~Transform() {
    if (changedSlot_ < 0) return;
    auto& q = ChangedQueue();
    auto slot = static_cast<size_t>(changedSlot_);
    if (slot + 1 < q.size()) {
        q[slot] = std::move(q.back());
        q[slot]->changedSlot_ = changedSlot_;
    }
    q.pop_back();
}

void Transform::Enqueue() {
    auto& q = ChangedQueue();
    changedSlot_ = static_cast<int>(q.size());
    q.emplace_back(this);
}

void Transform::TakeChanged(std::vector<Ref<Transform>>& out) {
    auto& q = ChangedQueue();
    // The swap also gives the queue the caller's old buffer to reuse. Resetting the slots lets
    // later changes queue again and keeps the destructor from looking for entries that have left.
    out.swap(q);
    q.clear();
    for (auto& t : out)
        t->changedSlot_ = -1;
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

// Needs a non-zero scale on each axis up the chain, since a flattened matrix has no inverse.
// setPosition relies on this through its parent.
glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::position() const {
    if (!parent_) return localPosition_;
    // Under an unrotated root at x = 10 with scale 2, a local x of 1 gives 1 * 2 + 10 = 12.
    return parent_->TransformPoint(localPosition_);
}

glm::quat Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// Multiplies axis by axis and ignores rotations between the levels, so it is inexact for a rotated
// child of an unevenly scaled parent.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

void Transform::setRotation(const glm::quat& world) {
    // Solves parent * local = world for the local rotation; normalising keeps rounding errors from
    // building up.
    localRotation_ =
        parent_ ? glm::normalize(glm::inverse(parent_->rotation()) * world) : glm::normalize(world);
    Changed();
}

glm::vec3 Transform::eulerAngles() const {
    return ToEulerZXY(rotation());
}
glm::vec3 Transform::localEulerAngles() const {
    return ToEulerZXY(localRotation_);
}
void Transform::setEulerAngles(const glm::vec3& d) {
    setRotation(EulerZXY(d));
}
void Transform::setLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = EulerZXY(d);
    Changed();
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    // A w of 0 drops the translation but keeps the scale, which TransformDirection leaves out.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

void Transform::Translate(const glm::vec3& delta, bool worldSpace) {
    setPosition(position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::Rotate(const glm::vec3& e, bool worldSpace) {
    glm::quat q = EulerZXY(e);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        setRotation(q * rotation());
    else
        localRotation_ = glm::normalize(localRotation_ * q);
    Changed();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    glm::vec3 f = target - position();
    // A target at the transform's own position gives no direction, so the rotation stays as it is.
    if (glm::length(f) < 1e-6f) return;
    f = glm::normalize(f);
    glm::vec3 r = glm::cross(up, f);
    // Looking straight along `up` gives a zero cross product, which cannot be normalised. With the
    // default `up` the view is then vertical, so the X axis is perpendicular to it.
    if (glm::length(r) < 1e-6f) r = glm::vec3(1, 0, 0);
    r = glm::normalize(r);
    glm::vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    setRotation(glm::quat_cast(m));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    // Parenting below an own descendant would close a loop, and the walks up the chain would never
    // end.
    if (parent && parent->IsChildOf(this)) return;
    // The world pose must be read before relinking, because it is derived from the old parent
    // chain.
    glm::vec3 wp = position();
    glm::quat wr = rotation();
    glm::vec3 ws = lossyScale();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    Changed();
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        glm::vec3 ps = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
        // A world scale of 2 under a parent scale of 4 is stored as 0.5. An axis where the parent
        // has 0 keeps the world value, to avoid dividing by zero.
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    auto* go = gameObject();
    if (go) {
        if (parent_ && parent_->gameObject() && parent_->gameObject()->scene() != go->scene())
            go->MoveToScene(parent_->gameObject()->scene());
        go->RefreshActiveInHierarchy();
    }
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    // The range is taken after the removal, so the index is the final position: moving A in A, B,
    // C to 1 gives B, A, C, and too large an index puts it last.
    index = std::clamp(index, 0, static_cast<int>(c.size()));
    c.insert(c.begin() + index, this);
}

// Goes down one level per path part, taking the first child in sibling order with that name. It
// does not go back to try another child of the same name, and a part without a match returns null.
Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (auto* c : cur->children_)
            if (c->gameObject() && c->gameObject()->name() == part) {
                next = c;
                break;
            }
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return const_cast<Transform*>(t);
}

// The walk starts at the transform itself, so it counts as its own child.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::Serialize(Archive& a) {
    a("localPosition", localPosition_);
    a("localRotation", localRotation_);
    a("localScale", localScale_);
    // Reading fills the fields directly, past the setters that would queue the change.
    if (a.reading()) Changed();
}

}  // namespace engine
