/*
 * Answers which patrol points link to a given point and which one is nearest to a position. Both
 * use ScaledDistance, so height separates points more than ground distance does. Awake stores the
 * children as handles and publishes this object as the shared instance; GetClosestPatrolPoint
 * reads that stored list, while GetLinkedPoints walks the children as they are now.
 */
#include "ai/house/monster_patrolling.h"

#include <cmath>
#include <limits>

#include <glm/mat4x4.hpp>

#include "engine/core/archive.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"

ENGINE_REGISTER_TYPE(MonsterPatrolling);

namespace {
const engine::StaticResetRegistrar g_reset("MonsterPatrolling", &MonsterPatrolling::Reset);
}

void MonsterPatrolling::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_linkDistance", _linkDistance);
}

void MonsterPatrolling::Awake() {
    _instance = this;
    _patrolPoints.assign(transform()->children().begin(), transform()->children().end());
    // The negated test also catches NaN, which a plain "<= 0" would let through.
    if (!(_linkDistance > 0.0f))
        engine::Log::Warning("MonsterPatrolling \"{}\": _linkDistance {} links no patrol points",
                             gameObject()->name(), _linkDistance);
}

float MonsterPatrolling::ScaledDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    // Points 3 across and 1.6 up measure sqrt(9 + 16) = 5 and stay unlinked at the default 4.5,
    // though they are really about 3.4 apart.
    d.y *= kVerticalScale;
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

std::vector<engine::Transform*> MonsterPatrolling::GetLinkedPoints(
    const engine::Transform* sourcePoint) const {
    std::vector<engine::Transform*> linked;
    if (!sourcePoint) return linked;
    glm::vec3 from = sourcePoint->position();
    // The children's world positions through this object's matrix, taken once.
    const glm::mat4 toWorld = transform()->localToWorldMatrix();
    for (engine::Transform* child : transform()->children()) {
        glm::vec3 at(toWorld * glm::vec4(child->localPosition(), 1.0f));
        if (child != sourcePoint && ScaledDistance(at, from) <= _linkDistance) linked.push_back(child);
    }
    return linked;
}

engine::Transform* MonsterPatrolling::GetClosestPatrolPoint(const glm::vec3& sourcePosition) const {
    engine::Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (auto& ref : _patrolPoints) {
        engine::Transform* point = ref.get();
        // A point destroyed since Awake reads as null and is passed over.
        if (!point) continue;
        float d = ScaledDistance(point->position(), sourcePosition);
        if (d < bestDistance) {
            best = point;
            bestDistance = d;
        }
    }
    return best;
}
