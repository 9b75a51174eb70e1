/*
 * Reads files and parses JSON, turning failures into error values that name the source.
 */
#include "engine/core/json.h"

#include <fstream>
#include <sstream>

namespace engine {

Result<Json> ParseJson(const std::string& text, const std::string& origin) {
    try {
        // The library throws on malformed text; the catch keeps that from reaching callers.
        return Json::parse(text);
    } catch (const Json::parse_error& e) {
        return Error{origin + ": malformed JSON: " + e.what()};
    }
}

Result<std::string> ReadTextFile(const std::filesystem::path& file) {
    // Binary mode keeps line endings as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in) return Error{file.string() + ": cannot open file"};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Result<Json> ReadJsonFile(const std::filesystem::path& file) {
    auto text = ReadTextFile(file);
    if (!text) return Error{text.error()};
    return ParseJson(*text, file.string());
}

}  // namespace engine
