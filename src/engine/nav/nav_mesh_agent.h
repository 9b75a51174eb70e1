#pragma once
// Moves its object along a corridor over the navigation mesh (no crowd). Links are never
// crossed automatically: the agent stops at a link's start and reports isOnOffMeshLink; the game
// moves it across (writing the transform) and calls CompleteOffMeshLink. A destination or path
// given while on a link is taken up when the link completes. Writing the transform at any other
// time moves the agent over the mesh surface. Agents made before the first build wait; after a
// rebuild they attach again and re-plan (an agent on a link does so when the link completes).
// Calls on an inactive agent do nothing.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/nav/nav_mesh.h"
#include "engine/nav/off_mesh_link.h"

namespace engine {

class NavWorld;

struct NavAgentState;

class NavMeshAgent : public Behaviour {
    ENGINE_TYPE(NavMeshAgent, Behaviour)
  public:
    NavMeshAgent();
    ~NavMeshAgent() override;

    float speed() const { return speed_; }
    void setSpeed(float s) { speed_ = s; }
    float acceleration() const { return acceleration_; }
    void setAcceleration(float a) { acceleration_ = a; }
    float angularSpeed() const { return angularSpeed_; }  // degrees per second
    void setAngularSpeed(float a) { angularSpeed_ = a; }
    float stoppingDistance() const { return stoppingDistance_; }
    void setStoppingDistance(float d) { stoppingDistance_ = d; }
    bool autoBraking() const { return autoBraking_; }
    void setAutoBraking(bool b) { autoBraking_ = b; }
    float radius() const { return radius_; }
    void setRadius(float r) { radius_ = r; }
    float height() const { return height_; }
    void setHeight(float h) { height_ = h; }
    float baseOffset() const { return baseOffset_; }
    void setBaseOffset(float o) { baseOffset_ = o; }
    bool updatePosition() const { return updatePosition_; }
    void setUpdatePosition(bool u) { updatePosition_ = u; }
    bool updateRotation() const { return updateRotation_; }
    void setUpdateRotation(bool u) { updateRotation_ = u; }
    int areaMask() const { return areaMask_; }
    void setAreaMask(int m) { areaMask_ = m; }

    // Plans at once; false when there is no mesh (the destination is kept for later) or no path.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const;
    bool SetPath(const NavMeshPath& path);
    void ResetPath();
    // Places the agent on the mesh at the polygon nearest to `position`; clears the path.
    bool Warp(const glm::vec3& position);
    // Moves over the mesh surface by `offset`, ignoring the path.
    void Move(const glm::vec3& offset);
    // Puts the agent at `position` as it stands, off the surface if need be (a creature pulled
    // into a vent beside the mesh); the velocity is cleared, the path and a link being crossed
    // are kept, and the next walk starts from the nearest point of the surface.
    void Pull(const glm::vec3& position);
    void CompleteOffMeshLink();

    bool isStopped() const { return stopped_; }
    void setIsStopped(bool s) { stopped_ = s; }
    bool hasPath() const;
    bool pathPending() const { return false; }
    NavMeshPathStatus pathStatus() const;
    // The current corners from the agent's position to the end of its path.
    NavMeshPath path() const;
    float remainingDistance() const;
    glm::vec3 desiredVelocity() const;
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 steeringTarget() const;
    glm::vec3 nextPosition() const;
    bool isOnNavMesh() const;
    bool isOnOffMeshLink() const;
    OffMeshLinkData currentOffMeshLinkData() const;

    // One step of the agent (the navigation world calls it after Update).
    void Step(float dt);

    void Serialize(Archive& a) override;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    bool Usable() const;
    bool Attach();
    bool AttachNearest(NavWorld& world, const glm::vec3& at, float radius, glm::vec3& point);
    bool Plan(const glm::vec3& target);
    void TakeExternalMove();
    void WriteTransform();
    void Turn(float dt);

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float stoppingDistance_ = 0.0f;
    bool autoBraking_ = true;
    bool autoTraverseOffMeshLink_ = false;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    float baseOffset_ = 0.0f;
    bool updatePosition_ = true;
    bool updateRotation_ = true;
    int areaMask_ = NavMesh::kAllAreas;
    bool stopped_ = false;
    std::unique_ptr<NavAgentState> state_;
};

}  // namespace engine
