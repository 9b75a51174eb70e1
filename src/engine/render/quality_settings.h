#pragma once
// The engine's quality levels (project data in data/project/quality.json): each sets the render
// scale of the scene and whether bloom may run.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/result.h"

namespace engine {

struct QualityLevel {
    std::string name;
    float renderScale = 1.0f;
    bool bloom = false;
};

class QualitySettings {
  public:
    // Reads the levels; on a missing file the built-in three levels stay.
    static Status Load(const std::filesystem::path& file);
    static const std::vector<QualityLevel>& levels();
    static std::vector<std::string> names();

    static int GetQualityLevel();
    // Out-of-range levels are clamped. The render scale applies at once in any case; the flag
    // is kept for callers that distinguish cheap and expensive changes.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static bool bloom();
    static void Reset();
};

}  // namespace engine
