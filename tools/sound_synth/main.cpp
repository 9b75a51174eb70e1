// Writes the game's sounds: quarb_sound_synth [OUTPUT_DIR] [NAME_FILTER]. The output is the
// same on every run; the files are committed under data/audio/sounds.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "recipes.h"

// Gathers the recipes of every group, then renders and writes those whose file name passes the
// filter. A failed write is counted and the rest still run; any failure makes the exit code 1.
int main(int argc, char** argv) {
    std::filesystem::path out = argc > 1 ? argv[1] : "data/audio/sounds";
    std::string filter = argc > 2 ? argv[2] : "";
    std::vector<synth::Recipe> recipes;
    synth::AddSfxRecipes(recipes);
    synth::AddMusicRecipes(recipes);
    synth::AddOlderAiRecipes(recipes);
    synth::AddSpookyRecipes(recipes);
    synth::AddSearchRecipes(recipes);
    synth::AddPlayerKitRecipes(recipes);
    int failures = 0;
    uintmax_t total = 0;
    for (auto& r : recipes) {
        // A plain substring test on the relative path, made before make() so that skipped sounds
        // cost no rendering.
        if (!filter.empty() && r.file.find(filter) == std::string::npos) continue;
        auto path = out / r.file;
        std::error_code ec;
        // A folder that could not be made shows up as a WriteWav error below.
        std::filesystem::create_directories(path.parent_path(), ec);
        synth::Buffer b = r.make();
        std::string error;
        if (!synth::WriteWav(path.string(), b, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            ++failures;
            continue;
        }
        auto size = std::filesystem::file_size(path, ec);
        total += size;
        std::printf("%-40s %6.2f s %7ju bytes\n", r.file.c_str(), synth::Seconds(b.size()), size);
    }
    std::printf("total %ju bytes\n", total);
    return failures ? 1 : 0;
}
