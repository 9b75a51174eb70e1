#pragma once
// The suction effect: one global suck point, strength and radius, and on each receiver the
// renderers whose vertices the standard shader pulls toward that point (in their own space).
//
// Writers: scene suck points (`SetSuckPoint`) write all three each frame; the ultra vacuum
// writes the point and strength, and wins while it works or has taken the monster; a monster
// being vacuumed drives the radius by its own ramp. Receivers read in LateUpdate, after every
// writer of the frame.
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/render/renderer.h"

class SuckPointReceiver : public engine::Behaviour {
    ENGINE_TYPE(SuckPointReceiver, engine::Behaviour)
  public:
    static inline glm::vec3 suckPoint{0.0f};
    static inline float suckStrength = 0.0f;
    static inline float suckRadius = 0.0f;

    std::vector<engine::Ref<engine::Renderer>> _renderers;

    // Set each frame by the ultra vacuum: while true, scene suck points leave the values alone.
    static void SetToolHoldsSuction(bool holds) { toolHoldsSuction_ = holds; }
    static bool toolHoldsSuction() { return toolHoldsSuction_; }
    // Scene suck points and monsters currently enabled.
    static void SetSceneWriter(engine::Object* writer, bool enabled);
    static int sceneWriterCount();
    static void SetMonsterDrivesRadius(engine::Object* monster, bool enabled);
    static bool monsterDrivesRadius();
    static void ClearSuction();
    static void Reset();

    engine::Transform* transformer() const { return _transformer.get(); }

    void Start() override;
    void LateUpdate() override;
    void Serialize(engine::Archive& a) override;

  private:
    static void Set(std::vector<engine::Ref<engine::Object>>& list, engine::Object* o, bool enabled);
    static int Live(std::vector<engine::Ref<engine::Object>>& list);

    engine::Ref<engine::Transform> _transformer;
    static inline bool toolHoldsSuction_ = false;
    static inline std::vector<engine::Ref<engine::Object>> sceneWriters_;
    static inline std::vector<engine::Ref<engine::Object>> radiusDrivers_;
};
