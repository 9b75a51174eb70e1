#pragma once
// One kind of multitool module (and the "Empty" pseudo-module): the behaviour put on the player,
// the pickup left in the world, the tool's clips, icon and colours while it is selected, and the
// reach of the raycaster for it.
#include <string>

#include <glm/vec4.hpp>

#include "common/glossa/glossa_data.h"
#include "engine/animation/animation_clip.h"
#include "engine/core/asset.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/ui/sprite.h"

class MultiToolModuleData : public engine::Asset {
    ENGINE_TYPE(MultiToolModuleData, engine::Asset)
  public:
    static constexpr const char* kEmptyId = "Empty";

    std::string id;
    engine::Ref<Orvak::Glossa::GlossaData> name;
    // A template whose root carries the module's behaviour.
    engine::Ref<engine::Template> prefab;
    engine::Ref<engine::Template> pickupPrefab;
    engine::Ref<engine::AnimationClip> idleAnimation;
    engine::Ref<engine::AnimationClip> raiseAnimation;
    engine::Ref<engine::AnimationClip> lowerAnimation;
    engine::ui::SpriteRef icon;
    engine::Ref<engine::Template> doorPrefab;  // not read
    glm::vec4 color{1.0f};
    float range = 2.0f;   // metres
    float radius = 0.1f;  // metres
    // None hides the goo in the tank.
    engine::MaterialSlot gooMaterial;
    bool disableGlass = false;

    bool isEmpty() const { return id == kEmptyId; }

    void Serialize(engine::Archive& a) override;
};
