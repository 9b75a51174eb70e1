#pragma once
// The engine's JSON type keeps fields in the order they were written, so records come out in
// declaration order.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

#include "engine/core/result.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Parses text; malformed text is an error value naming `origin` (a file or record id).
Result<Json> ParseJson(const std::string& text, const std::string& origin);
Result<Json> ReadJsonFile(const std::filesystem::path& file);
Result<std::string> ReadTextFile(const std::filesystem::path& file);

}  // namespace engine
