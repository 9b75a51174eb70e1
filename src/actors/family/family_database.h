#pragma once
// The family members of the game, in the screens' order.
#include <vector>

#include "actors/family/family_member_data.h"
#include "common/utility/asset_singleton.h"
#include "engine/core/ref.h"

class FamilyDatabase : public Orvak::Common::Utility::AssetSingleton<FamilyDatabase> {
    ENGINE_TYPE(FamilyDatabase, Orvak::Common::Utility::AssetSingleton<FamilyDatabase>)
  public:
    std::vector<engine::Ref<FamilyMemberData>> familyMembers;

    void Serialize(engine::Archive& a) override;
    // A member listed twice, or two members of one id, keep the first, with a log line.
    void OnLoaded() override;
};
