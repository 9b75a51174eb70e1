#pragma once
// One family member of the house (its data comes with the family).
#include <string>

#include "engine/core/asset.h"

class FamilyMemberData : public engine::Asset {
    ENGINE_TYPE(FamilyMemberData, engine::Asset)
  public:
    std::string id;
    void Serialize(engine::Archive& a) override;
};
