#pragma once
// A designer-given id on a scene object, with a map from id to component for lookups.
#include <map>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"

class UniqueId : public engine::Component {
    ENGINE_TYPE(UniqueId, engine::Component)
  public:
    static std::map<std::string, engine::Ref<UniqueId>>& uniqueIds();
    void Serialize(engine::Archive& a) override;

    std::string uniqueId;
};
