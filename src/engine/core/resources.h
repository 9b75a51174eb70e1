#pragma once
// Resources by path, always inside the data directory: absolute paths and ".." are refused.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/result.h"

namespace engine {

class Resources {
  public:
    static Result<std::filesystem::path> Resolve(const std::string& relativePath);
    static Result<std::filesystem::path> Resolve(const std::filesystem::path& dataDir,
                                                 const std::string& relativePath);
    static Result<std::string> ReadText(const std::string& relativePath);
    static bool Exists(const std::string& relativePath);
    // A resource named without its extension ("lighting/Night/mapconfig"): the path, with the
    // first of `extensions` (".txt") under which a file exists.
    static Result<std::string> Find(const std::string& nameWithoutExtension,
                                    std::initializer_list<std::string_view> extensions);
};

}  // namespace engine
