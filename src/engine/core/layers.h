#pragma once
// The 32 physics and render layers, named in data/project/layers.json.
#include <array>
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

class Layers {
  public:
    static Status Load(const std::filesystem::path& file);
    static void SetNames(const std::array<std::string, 32>& names);
    // -1 for a name the project does not know.
    static int NameToLayer(const std::string& name);
    static const std::string& LayerToName(int layer);
    // Mask of the named layers; unknown names are skipped.
    static uint32_t GetMask(std::initializer_list<std::string> names);
};

}  // namespace engine
