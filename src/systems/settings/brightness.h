#pragma once
// Turns the brightness setting (0..1) into the post-processing brightness (-50..50).
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/post_process_profile.h"

class Brightness : public engine::Behaviour {
    ENGINE_TYPE(Brightness, engine::Behaviour)
  public:
    // Null: the active post-processing profile.
    engine::Ref<engine::PostProcessProfile> _profile;

    void Awake() override;
    void OnDestroy() override;
    void BrightnessChangedReceived(float newBrightness);

    void Serialize(engine::Archive& a) override;
};
