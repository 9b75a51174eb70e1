#pragma once
// The patrol graph: the direct children of this object are the patrol points. Links are not
// stored: two points are linked when their distance, with its vertical part counted 2.5 times
// (a point a storey up is far away), is at most `_linkDistance`.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class MonsterPatrolling : public engine::Behaviour {
    ENGINE_TYPE(MonsterPatrolling, engine::Behaviour)
  public:
    static constexpr float kVerticalScale = 2.5f;

    float _linkDistance = 4.5f;

    // The one created last; none once its scene is unloaded.
    static MonsterPatrolling* instance() { return _instance.get(); }
    // The direct children when the component was created, in hierarchy order.
    const std::vector<engine::Ref<engine::Transform>>& patrolPoints() const { return _patrolPoints; }

    static float ScaledDistance(const glm::vec3& a, const glm::vec3& b);
    // The current direct children (not `patrolPoints`) linked to `sourcePoint`, in hierarchy
    // order; never `sourcePoint` itself.
    std::vector<engine::Transform*> GetLinkedPoints(const engine::Transform* sourcePoint) const;
    // The patrol point nearest by scaled distance; the first of equally near ones; none without
    // points.
    engine::Transform* GetClosestPatrolPoint(const glm::vec3& sourcePosition) const;

    void Awake() override;
    void Serialize(engine::Archive& a) override;

    static void Reset() { _instance = nullptr; }

  private:
    std::vector<engine::Ref<engine::Transform>> _patrolPoints;
    static inline engine::Ref<MonsterPatrolling> _instance;
};
