#pragma once
// The chapters in display order; the last is the newest.
#include <string>
#include <vector>

#include "common/utility/asset_singleton.h"
#include "systems/difficulty/chapter_data.h"

class ChapterDatabase : public Orvak::Common::Utility::AssetSingleton<ChapterDatabase> {
    ENGINE_TYPE(ChapterDatabase, Orvak::Common::Utility::AssetSingleton<ChapterDatabase>)
  public:
    std::vector<engine::Ref<ChapterData>> chapters;

    // The first chapter of the database instance with that item id; null when none.
    static ChapterData* GetChapterByID(const std::string& id);

    void Serialize(engine::Archive& a) override;
};
