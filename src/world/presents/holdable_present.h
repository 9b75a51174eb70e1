#pragma once
// A present of the presents chapter: carried to the tree, where it snaps into a slot for good.
// Its highlight shows while the slime shades run; at the tree it bends toward the suck point.
#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "world/presents/holdable.h"

namespace engine {
class GameObject;
class Renderer;
}  // namespace engine

class Holdable_Present : public Holdable {
    ENGINE_TYPE(Holdable_Present, Holdable)
  public:
    // Written each frame by the suck controller; shared by every present.
    static inline glm::vec3 suckPoint{0.0f};
    static inline float suckRadius = 0.0f;
    static inline float suckStrength = 0.0f;

    engine::Ref<engine::GameObject> _highlight;
    engine::Ref<engine::Renderer> _renderer;

    bool atTree() const { return atTree_; }
    bool CanPickUp() override;
    void PlaceAtTree();

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Serialize(engine::Archive& a) override;

  private:
    void ShadesOn();
    void ShadesOff();

    bool atTree_ = false;
};
