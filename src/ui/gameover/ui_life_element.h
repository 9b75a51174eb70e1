#pragma once
// One heart of the lives screen: full or empty, and the "LoseLife" clip when it is lost.
#include <vector>

#include "engine/animation/animator.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"

class UI_LifeElement : public engine::Behaviour {
    ENGINE_TYPE(UI_LifeElement, engine::Behaviour)
  public:
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::ui::Image> _icon;
    // 0 an empty life, 1 a full one.
    std::vector<engine::ui::SpriteRef> _sprites;

    engine::Animator* animator() const { return _animator.get(); }
    bool hasLife() const { return _hasLife; }

    void Initialize(bool hasLife);
    void Serialize(engine::Archive& a) override;

  private:
    bool _hasLife = false;
};
