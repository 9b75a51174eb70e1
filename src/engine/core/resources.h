#pragma once
// Resources by path, always inside the data directory: absolute paths and ".." are refused.
#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

class Resources {
  public:
    static Result<std::filesystem::path> Resolve(const std::string& relativePath);
    static Result<std::filesystem::path> Resolve(const std::filesystem::path& dataDir,
                                                 const std::string& relativePath);
    static Result<std::string> ReadText(const std::string& relativePath);
    static bool Exists(const std::string& relativePath);
};

}  // namespace engine
