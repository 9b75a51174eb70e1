/*
 * Prepares the architecture for baked light by editing its group objects in place. The solid boxes
 * are first gathered as charts, packed together into square atlases, and only then given their
 * atlas number, scale and offset, since a chart's place depends on the others. Lamps gain a light
 * and a bulb, and a grid of probes is computed for each room of the plan. One set of unique ids is
 * shared by boxes, lamps and bulbs, so a clash between them ends the run, and one running counter
 * supplies the ids of new objects.
 */
#include "lighting.h"

#include "emit.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace house {
namespace {

// Lightmap layout: one atlas texel covers about this much of a box's largest face; a box's
// chart is 3 x 2 square cells (the cube's second UV set), between these sizes per cell.
constexpr double kTexelSize = 0.5;
constexpr int kMinCell = 6;
constexpr int kMaxCell = 16;
constexpr int kAtlasSize = 512;
constexpr int kGutter = 1;
// Groups whose boxes are lit by the lightmaps.
const std::set<std::string> kLightmapped = {"Floors", "Ceilings", "Walls", "Stairs"};
// Probes: a grid over each room at two heights.
constexpr double kProbeSpacing = 4.0;
constexpr double kProbeHeights[] = {0.6, 1.8};

Json* FindComponent(Json& object, const std::string& type) {
    for (auto& c : object["components"])
        if (c.value("type", "") == type) return &c;
    return nullptr;
}

struct Chart {
    // Points into the group's children, so that array must not grow or shrink until the packed
    // result has been written back.
    Json* object;
    int cell;
    int x = 0, y = 0, atlas = 0;
};

// Shelves, tallest charts first, a new atlas when one is full.
void Pack(std::vector<Chart>& charts) {
    std::vector<Chart*> order;
    for (auto& c : charts)
        order.push_back(&c);
    // Stable, so boxes of equal cell size keep their document order and the same input gives the
    // same atlas.
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->cell > b->cell; });
    int atlas = 0, x = 0, y = 0, shelf = 0;
    for (Chart* c : order) {
        // A cell of 16 gives 49 by 33 texels with the gutter: ten such charts fill a shelf (490 of
        // 512) and fifteen shelves an atlas (495).
        int w = 3 * c->cell + kGutter, h = 2 * c->cell + kGutter;
        if (x + w > kAtlasSize) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        // The first chart of a shelf is its tallest, so testing the height when a shelf opens
        // holds for the rest of it.
        if (y + h > kAtlasSize) {
            ++atlas;
            x = y = shelf = 0;
        }
        c->x = x;
        c->y = y;
        c->atlas = atlas;
        x += w;
        shelf = std::max(shelf, h);
    }
}

Json Uid(const std::string& id, std::set<std::string>& used) {
    if (!used.insert(id).second)
        throw std::runtime_error("two objects would share the unique id \"" + id + "\"");
    return {{"type", "Vexa_UID"}, {"m_uniqueId", id}};
}

void LightmapCharts(Json& groups, std::set<std::string>& used) {
    std::vector<Chart> charts;
    for (auto& g : groups) {
        if (!kLightmapped.count(g.value("name", ""))) continue;
        for (auto& o : g["children"]) {
            if (!FindComponent(o, "MeshRenderer")) continue;
            auto& s = o["scale"];
            double largest = std::max({s[0].get<double>(), s[1].get<double>(), s[2].get<double>()});
            // A largest side of 5 gives 10 texels per cell; 1 would give 2 and is raised to 6, 12
            // would give 24 and is cut to 16.
            int cell = std::clamp(static_cast<int>(std::ceil(largest / kTexelSize)), kMinCell, kMaxCell);
            charts.push_back({&o, cell});
            o["components"].push_back(Uid("arch_" + o["name"].get<std::string>(), used));
        }
    }
    Pack(charts);
    for (auto& c : charts) {
        // Looked up again because adding the unique id to the components may have moved the
        // renderer in memory.
        Json& r = *FindComponent(*c.object, "MeshRenderer");
        r["lightmapIndex"] = c.atlas;
        // Multiples of 1/512: exact in the file, so charts never creep into their gutters.
        r["lightmapScaleOffset"] =
            Json::array({3.0 * c.cell / kAtlasSize, 2.0 * c.cell / kAtlasSize,
                         static_cast<double>(c.x) / kAtlasSize, static_cast<double>(c.y) / kAtlasSize});
    }
}

// Each lamp's light and its bulb are switched per scenario; the bulb glows while the lamp is on.
void Lamps(Json& groups, std::set<std::string>& used, int64_t& nextId) {
    for (auto& g : groups) {
        if (g.value("name", "") != "Lamps") continue;
        for (auto& lamp : g["children"]) {
            // Lamp_1_Hall yields 1_Hall; the prefix is cut by length alone, so the name must have
            // it.
            std::string room = lamp["name"].get<std::string>().substr(std::string("Lamp_").size());
            lamp["components"].push_back(Uid("lamp_" + room, used));
            lamp["components"].push_back({{"type", "Vexa_Light"}});
            Json bulb = {{"id", nextId++},
                         {"name", "Bulb"},
                         {"position", Json::array({0, -0.02, 0})},
                         {"scale", Json::array({0.14, 0.14, 0.14})},
                         {"components",
                          Json::array({{{"type", "MeshFilter"}, {"mesh", "sphere"}},
                                       {{"type", "MeshRenderer"}, {"material", "materials/house/bulb.json"}},
                                       Uid("bulb_" + room, used),
                                       {{"type", "Vexa_GameObject"}}})}};
            lamp["children"].push_back(bulb);
        }
    }
}

Json ProbeGroups(const Plan& plan, int64_t& nextId) {
    Json children = Json::array();
    for (auto& r : plan.rooms) {
        const Range& x = r.rect.x;
        const Range& z = r.rect.z;
        // Rounding up keeps the spacing at 4 or less: a side of 9 gets 3 probes, each in the
        // middle of its third, at 1.5, 4.5 and 7.5.
        int nx = std::max(1, static_cast<int>(std::ceil(x.size() / kProbeSpacing)));
        int nz = std::max(1, static_cast<int>(std::ceil(z.size() / kProbeSpacing)));
        Json positions = Json::array();
        for (double h : kProbeHeights)
            for (int i = 0; i < nx; ++i)
                for (int k = 0; k < nz; ++k)
                    positions.push_back(Vec(x.lo + x.size() * (i + 0.5) / nx, r.bottom + h,
                                            z.lo + z.size() * (k + 0.5) / nz));
        children.push_back(
            {{"id", nextId++},
             {"name", "Probes_" + r.id},
             {"components", Json::array({{{"type", "LightProbeGroup"}, {"probePositions", positions}}})}});
    }
    return {{"id", nextId++}, {"name", "LightProbes"}, {"children", children}};
}

}  // namespace

void AddLighting(const Plan& plan, Json& groups, int64_t& nextId) {
    std::set<std::string> used;
    LightmapCharts(groups, used);
    Lamps(groups, used, nextId);
    // Appended after both loops over the groups, so the array does not grow under them.
    groups.push_back(ProbeGroups(plan, nextId));
}

}  // namespace house
