#pragma once
// Two data holders without behaviour: a bone and the root it belongs to, and a scene component
// that carries one.
#include "engine/core/archive.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

struct BoneReference {
    engine::Ref<engine::Transform> root;
    engine::Ref<engine::Transform> bone;
    void Serialize(engine::Archive& a) {
        a("root", root);
        a("bone", bone);
    }
};

class BoneReferenceTest : public engine::Behaviour {
    ENGINE_TYPE(BoneReferenceTest, engine::Behaviour)
  public:
    BoneReference _boneRef;
    void Serialize(engine::Archive& a) override;
};
