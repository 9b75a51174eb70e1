/*
 * Keeps one process-wide table of 32 layer names and translates between names, indices and bit
 * masks. Loading or setting names replaces the whole table.
 */
#include "engine/core/layers.h"

#include "engine/core/json.h"

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
    // Built on first use, so it is ready even for code that runs during static initialisation.
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n{};
        n[0] = "Default";
        return n;
    }();
    return names;
}
}  // namespace

Status Layers::Load(const std::filesystem::path& file) {
    auto j = ReadJsonFile(file);
    if (!j) return Error{j.error()};
    auto it = j->find("layers");
    if (it == j->end() || !it->is_array() || it->size() > 32)
        return Error{file.string() + ": /layers: expected an array of at most 32 layer names"};
    // Filled aside first, so a failed load leaves the current names in place. Slots past the end
    // of the list become empty.
    std::array<std::string, 32> names{};
    for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_string())
            return Error{file.string() + ": /layers/" + std::to_string(i) + ": expected a string"};
        names[i] = (*it)[i].get<std::string>();
    }
    Names() = names;
    return {};
}

void Layers::SetNames(const std::array<std::string, 32>& names) {
    Names() = names;
}

int Layers::NameToLayer(const std::string& name) {
    // Unused slots are empty and would otherwise match.
    if (name.empty()) return -1;
    auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (n[static_cast<size_t>(i)] == name) return i;
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    // Static because the function returns a reference.
    static const std::string none;
    if (layer < 0 || layer > 31) return none;
    return Names()[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string> names) {
    uint32_t mask = 0;
    for (auto& n : names) {
        int l = NameToLayer(n);
        // Layers 0 and 3 give 1 | 8 = 9.
        if (l >= 0) mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine
