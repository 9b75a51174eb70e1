#pragma once
// One achievement: its text, its ids on the two games services and how many reports complete it
// (above 1: incremental). Looked up by its asset name.
#include <string>

#include "engine/core/asset.h"

class AchievementData : public engine::Asset {
    ENGINE_TYPE(AchievementData, engine::Asset)
  public:
    std::string desc;
    std::string googleId;
    std::string iosId;
    int requirement = 1;

    std::string ToString() const { return "Achievement: " + name() + " -- " + desc; }

    void Serialize(engine::Archive& a) override;
};
