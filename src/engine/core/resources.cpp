/*
 * Turns resource names into paths under the configured data directory and reads or probes files
 * there. Every lookup passes through Resolve first, so a refused path comes back as an error, or
 * as false from Exists, before the disk is touched.
 */
#include "engine/core/resources.h"

#include "engine/core/engine.h"
#include "engine/core/json.h"

namespace engine {

Result<std::filesystem::path> Resources::Resolve(const std::filesystem::path& dataDir,
                                                 const std::string& rel) {
    if (rel.empty()) return Error{"empty resource path"};
    std::filesystem::path p(rel);
    // On Windows a path like "/x" has no drive and is not absolute, hence the separate test of the
    // first character.
    if (p.is_absolute() || rel.front() == '/' || rel.front() == '\\')
        return Error{"resource path \"" + rel +
                     "\" is absolute; resources are paths inside the data directory"};
    // Whole components are compared: "a/../b" is refused, "a..b" passes.
    for (auto& part : p)
        if (part == "..") return Error{"resource path \"" + rel + "\" leaves the data directory"};
    return dataDir / p;
}

Result<std::filesystem::path> Resources::Resolve(const std::string& rel) {
    return Resolve(Engine::Current().config().dataDir, rel);
}

Result<std::string> Resources::ReadText(const std::string& rel) {
    auto p = Resolve(rel);
    if (!p) return Error{p.error()};
    return ReadTextFile(*p);
}

bool Resources::Exists(const std::string& rel) {
    auto p = Resolve(rel);
    return p && std::filesystem::exists(*p);
}

Result<std::string> Resources::Find(const std::string& name,
                                    std::initializer_list<std::string_view> extensions) {
    auto base = Resolve(name);
    if (!base) return Error{base.error()};
    std::string tried;
    for (auto ext : extensions) {
        std::filesystem::path file = *base;
        // Appends without a separator: "a/b" and ".txt" give "a/b.txt".
        file += ext;
        // With an error code, a failed probe counts as not found instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) return name + std::string(ext);
        tried += (tried.empty() ? "" : ", ") + std::string(ext);
    }
    return Error{"no resource \"" + name + "\" (tried " + tried + ")"};
}

}  // namespace engine
