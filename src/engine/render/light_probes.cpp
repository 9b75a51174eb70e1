/*
 * Gathers probe positions from the registered groups, pairs them by index with baked values, and
 * blends nearby ones for a given point. Tetrahedralize fills the positions, SetBakedProbes
 * supplies the values, and GetInterpolatedProbe samples only while both lists have the same
 * non-zero length. One process-wide instance holds both.
 */
#include "engine/render/light_probes.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/startup_hooks.h"
#include "engine/render/light_probe_group.h"
#include "engine/render/render_registry.h"

namespace engine {
namespace {
const StaticResetRegistrar g_reset("LightProbes", [] { LightProbes::Get().Clear(); });
}

LightProbes& LightProbes::Get() {
    static LightProbes p;
    return p;
}

void LightProbes::Tetrahedralize() {
    positions_.clear();
    for (LightProbeGroup* g : RenderRegistry::Get().probeGroups.items())
        for (auto& p : g->probePositions)
            positions_.push_back(g->transform()->TransformPoint(p));
    // Values match positions by index, so a changed count makes the old ones meaningless.
    if (baked_.size() != positions_.size()) baked_.clear();
}

Status LightProbes::SetBakedProbes(std::vector<SphericalHarmonicsL2> probes) {
    if (positions_.empty()) Tetrahedralize();
    if (positions_.empty()) return Error{"the scene has no light probes"};
    if (probes.size() != positions_.size())
        return Error{"the scene has " + std::to_string(positions_.size()) + " light probes, the data " +
                     std::to_string(probes.size())};
    baked_ = std::move(probes);
    return {};
}

bool LightProbes::GetInterpolatedProbe(const glm::vec3& position, SphericalHarmonicsL2& out) const {
    if (baked_.empty() || baked_.size() != positions_.size()) return false;
    constexpr size_t kNearest = 4;
    std::array<std::pair<float, size_t>, kNearest> best;
    // Unfilled slots keep the maximum distance and are skipped below; with two probes, two slots
    // stay unused.
    best.fill({std::numeric_limits<float>::max(), 0});
    for (size_t i = 0; i < positions_.size(); ++i) {
        glm::vec3 d = positions_[i] - position;
        float d2 = glm::dot(d, d);
        if (d2 < best.back().first) {
            best.back() = {d2, i};
            std::sort(best.begin(), best.end());
        }
    }
    out.Clear();
    float total = 0.0f;
    for (auto& [d2, i] : best) {
        if (d2 == std::numeric_limits<float>::max()) continue;
        // Within 0.0001 units the probe is used as is, which also avoids dividing by almost zero.
        if (d2 < 1e-8f) {
            out = baked_[i];
            return true;
        }
        // Weights fall with the squared distance: probes 1 and 2 units away weigh 1 and 0.25, or
        // 0.8 and 0.2 after normalising.
        float w = 1.0f / d2;
        out = out + baked_[i] * w;
        total += w;
    }
    if (total <= 0.0f) return false;
    out = out * (1.0f / total);
    return true;
}

void LightProbes::Clear() {
    positions_.clear();
    baked_.clear();
}

}  // namespace engine
