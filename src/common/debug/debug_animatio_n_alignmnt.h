#pragma once
// An editor marker for lining animations up with an object; it does nothing at run time.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

class DebugAnimatioNAlignmnt : public engine::Component {
    ENGINE_TYPE(DebugAnimatioNAlignmnt, engine::Component)
  public:
    engine::Ref<engine::Transform> _tra;

    void Serialize(engine::Archive& a) override;
};
