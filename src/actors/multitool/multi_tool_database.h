#pragma once
// Every module kind of the multitool, with the "Empty" pseudo-module for an empty slot.
#include <memory>
#include <string>
#include <vector>

#include "actors/multitool/multi_tool_module_data.h"
#include "common/utility/asset_singleton.h"

class MultiToolDatabase : public Orvak::Common::Utility::AssetSingleton<MultiToolDatabase> {
    ENGINE_TYPE(MultiToolDatabase, Orvak::Common::Utility::AssetSingleton<MultiToolDatabase>)
  public:
    std::vector<engine::Ref<MultiToolModuleData>> entries;

    // The entry of that id, or null.
    MultiToolModuleData* GetEntry(const std::string& id) const;
    // The "Empty" entry. Without one, a built-in default (no clips, dark lights, goo hidden)
    // stands in, logged once, so an empty slot never reads as missing data.
    MultiToolModuleData* Empty();
    // Distinct module kinds, "Empty" not counted: what "all modules collected" means.
    int UniqueModuleCount() const;
    static std::unique_ptr<MultiToolModuleData> MakeBuiltInEmpty();

    void Serialize(engine::Archive& a) override;

  private:
    std::unique_ptr<MultiToolModuleData> builtInEmpty_;
};
