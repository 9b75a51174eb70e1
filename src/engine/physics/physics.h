#pragma once
// Physics queries and settings for game code. Every query takes a layer mask and a trigger policy.
// A ray that starts inside a box, sphere or capsule, and a shape cast that starts overlapping any
// collider, report it at distance 0 (normal against the cast direction, point = the nearest point
// of that collider to the origin); to a ray a mesh is a surface, so from inside a closed one it
// meets the far side. A character
// controller is hit as its own collider. Results come nearest first, ties in creation order of
// the colliders; overlaps come in creation order.
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/raycast_hit.h"

namespace engine {

class Collider;

class Physics {
  public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    // Every layer except "Ignore Raycast" (layer 2).
    static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    static glm::vec3 gravity();
    static void setGravity(const glm::vec3& g);
    // Policy of queries that pass QueryTriggerInteraction::UseGlobal (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
    // When set, every query first pushes moved transforms to the physics world.
    static bool autoSyncTransforms();
    static void setAutoSyncTransforms(bool sync);
    // Pushes transforms changed since the last step to the physics world.
    static void SyncTransforms();

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    using Q = QueryTriggerInteraction;

    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        Q triggers = Q::UseGlobal);
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              Q triggers = Q::UseGlobal);
    // Fills `results` with the nearest hits and returns how many; extra hits are dropped.
    static int RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                               uint32_t layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);

    static bool Linecast(const glm::vec3& start, const glm::vec3& end,
                         uint32_t layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static bool Linecast(const glm::vec3& start, const glm::vec3& end, RaycastHit& hit,
                         uint32_t layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);

    static bool SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance = kInfinity,
                           uint32_t layerMask = kDefaultRaycastLayers, Q triggers = Q::UseGlobal);
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                           Q triggers = Q::UseGlobal);
    static std::vector<RaycastHit> SphereCastAll(const Ray& ray, float radius, float maxDistance = kInfinity,
                                                 uint32_t layerMask = kDefaultRaycastLayers,
                                                 Q triggers = Q::UseGlobal);
    static int SphereCastNonAlloc(const Ray& ray, float radius, std::span<RaycastHit> results,
                                  float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                                  Q triggers = Q::UseGlobal);

    static bool BoxCast(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                        RaycastHit& hit, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        Q triggers = Q::UseGlobal);
    static std::vector<RaycastHit> BoxCastAll(const glm::vec3& center, const glm::vec3& halfExtents,
                                              const glm::vec3& direction,
                                              const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                              float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              Q triggers = Q::UseGlobal);

    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                uint32_t layerMask = kAllLayers, Q triggers = Q::UseGlobal);
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Collider*> results,
                                     uint32_t layerMask = kAllLayers, Q triggers = Q::UseGlobal);
    static std::vector<Collider*> OverlapBox(const glm::vec3& center, const glm::vec3& halfExtents,
                                             const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                             uint32_t layerMask = kAllLayers, Q triggers = Q::UseGlobal);
    static int OverlapBoxNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents,
                                  std::span<Collider*> results,
                                  const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                  uint32_t layerMask = kAllLayers, Q triggers = Q::UseGlobal);
    static bool CheckSphere(const glm::vec3& center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                            Q triggers = Q::UseGlobal);

    // The point of `collider` nearest to `point` (the point itself when inside).
    static glm::vec3 ClosestPoint(const glm::vec3& point, const Collider* collider);
};

}  // namespace engine
