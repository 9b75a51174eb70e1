// Bakes the lighting scenarios of the house from the recipe in data/lighting/bake.json into
// data/lighting/<vexaName>/. The output is committed; a test checks that it is current.
//
//   quarb_lighting_baker [--data-dir data] [--out DIR]
#include <cstdio>
#include <iostream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "lighting_baker.h"

// Reads the options and the recipe, starts a headless engine, loads the recipe's scene and bakes
// it, in that order. The first failure ends the run with exit code 1; bad usage gives 2.
int main(int argc, char** argv) {
    std::filesystem::path data = "data";
    std::filesystem::path out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // An option given last, with no value after it, fails this test and ends in the usage
        // text.
        if ((a == "--data-dir" || a == "--out") && i + 1 < argc) {
            (a == "--out" ? out : data) = argv[++i];
            continue;
        }
        std::cerr << "usage: quarb_lighting_baker [--data-dir DIR] [--out DIR]\n";
        return 2;
    }
    // Waits until the options are read, because --data-dir moves this default too.
    if (out.empty()) out = data / "lighting";
    engine::Log::Init(engine::LogLevel::Warning);
    auto recipes = lighting_baker::Recipes::Read(data / "lighting" / "bake.json");
    if (!recipes) {
        std::cerr << recipes.error() << "\n";
        return 1;
    }
    engine::EngineConfig config;
    config.dataDir = data;
    config.headless = true;
    engine::Engine eng(config);
    if (auto s = eng.Init(); !s) {
        std::cerr << s.error() << "\n";
        return 1;
    }
    auto scene = eng.scenes().LoadScene(recipes->scene);
    if (!scene) {
        std::cerr << scene.error() << "\n";
        return 1;
    }
    // The baker works on the scene loaded above and keeps only a reference to the recipes, so both
    // must outlive this call.
    if (auto s = lighting_baker::LightingBaker(*recipes).BakeAll(out); !s) {
        std::cerr << s.error() << "\n";
        return 1;
    }
    std::cout << "baked " << recipes->scenarios.size() << " lighting scenarios into " << out.string() << "\n";
    return 0;
}
