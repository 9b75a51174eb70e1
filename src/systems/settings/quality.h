#pragma once
// Turns the quality setting into an engine quality level, a render resolution and bloom.
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/post_process_profile.h"

class Quality : public engine::Behaviour {
    ENGINE_TYPE(Quality, engine::Behaviour)
  public:
    // Null: the active post-processing profile.
    engine::Ref<engine::PostProcessProfile> _profile;

    void Awake() override;
    void OnDestroy() override;
    void QualityChangedReceived(float newQuality);

    void Serialize(engine::Archive& a) override;
};
