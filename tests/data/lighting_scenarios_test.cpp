// The house's baked lighting scenarios (data/lighting/<vexaName>/): current with the baker and
// its recipe, applicable to the house with nothing skipped, and different per chapter.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/asset_database.h"
#include "engine/core/object_queries.h"
#include "engine/render/image.h"
#include "engine/render/light.h"
#include "engine/render/lightmap_settings.h"
#include "lighting_baker/lighting_baker.h"
#include "support/engine_fixture.h"
#include "world/lighting/lighting_setup_data.h"
#include "world/lighting/vexa_front_end.h"
#include "world/lighting/vexa_game_object.h"
#include "world/lighting/vexa_light.h"
#include "world/lighting/vexa_uid.h"

namespace {

namespace fs = std::filesystem;

// Compares the baked lighting in the source data with a fresh bake, then applies it to the loaded
// house. SetUp loads the scene, finds the lighting front end and reads the bake recipes, from
// which ScenarioNames derives the scenario folders that the tests go through. One test bakes into
// a temporary directory and compares file by file, with tolerances for numbers and pixels. Another
// loads each scenario and reads the front end's counts, and the last compares the average colour
// of the lightmaps.
const char* kBakeAgain = "; bake again: build/quarb_lighting_baker (in the source directory)";

// Equal up to the last decimal the baker writes.
bool SameJson(const engine::Json& a, const engine::Json& b, std::string& where) {
    // Numbers are compared by value with a tolerance of 2e-4. A larger difference leaves the chain
    // and reaches the final return false, with the path filled in by the callers on the way out.
    if (a.is_number() && b.is_number()) {
        if (std::abs(a.get<double>() - b.get<double>()) <= 2e-4) return true;
    } else if (a.is_array() && b.is_array() && a.size() == b.size()) {
        // The path grows from the inside out, since each level puts its own step in front: a
        // difference in element 2 of "color" first gives "/2" and then "/color/2".
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameJson(a[i], b[i], where)) return where = "/" + std::to_string(i) + where, false;
        return true;
    } else if (a.is_object() && b.is_object() && a.size() == b.size()) {
        for (auto it = a.begin(); it != a.end(); ++it) {
            // Both objects have the same number of keys, so finding each key of a in b proves that
            // the key sets are equal. The check also has to precede b[it.key()], because the const
            // lookup needs an existing key.
            if (!b.contains(it.key())) return where = "/" + it.key() + " (missing)", false;
            if (!SameJson(it.value(), b[it.key()], where)) return where = "/" + it.key() + where, false;
        }
        return true;
    } else if (a == b) {
        // Strings, booleans and nulls are compared exactly. Arrays or objects of different sizes
        // also end up at this comparison and fail it, leaving the path empty at their own level.
        return true;
    }
    return false;
}

class LightingScenariosTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        auto house = scenes().LoadScene("FarmHouse");
        ASSERT_TRUE(house.ok()) << house.error();
        vexa = engine::FindObjectOfType<Vexa::Vexa_FrontEnd>();
        ASSERT_NE(vexa, nullptr);
        auto recipes = lighting_baker::Recipes::Read(quarb_test::SourceData() / "lighting" / "bake.json");
        ASSERT_TRUE(recipes.ok()) << recipes.error();
        recipes_ = std::move(*recipes);
    }
    // The names keep the order of the recipes, and the chapter comparison relies on it: the first
    // is the night, the second the winter.
    std::vector<std::string> ScenarioNames() {
        std::vector<std::string> out;
        for (auto& r : recipes_.scenarios)
            out.push_back(eng().assets().Find<LightingSetupData>(r.setup)->vexaName);
        return out;
    }
    Vexa::Vexa_FrontEnd* vexa = nullptr;
    lighting_baker::Recipes recipes_;
};

TEST_F(LightingScenariosTest, TheCommittedScenariosAreCurrent) {
    quarb_test::TempDir out;
    auto baked = lighting_baker::LightingBaker(recipes_).BakeAll(out.path());
    ASSERT_TRUE(baked.ok()) << baked.error();
    for (const std::string& name : ScenarioNames()) {
        fs::path committed = quarb_test::SourceData() / "lighting" / name;
        // Counts the freshly baked files, to be compared with the committed folder after the loop.
        size_t files = 0;
        for (auto& e : fs::directory_iterator(out.path() / name)) {
            ++files;
            std::string file = name + "/" + e.path().filename().string();
            fs::path mine = committed / e.path().filename();
            ASSERT_TRUE(fs::exists(mine)) << file << " is not committed" << kBakeAgain;
            if (e.path().extension() == ".png") {
                auto a = engine::Image::ReadFile(e.path().string());
                auto b = engine::Image::ReadFile(mine.string());
                ASSERT_TRUE(a.ok() && b.ok());
                // The dimensions have to agree before the pixels are compared, because the loop
                // uses one index for both images.
                ASSERT_EQ(a->width, b->width) << file << kBakeAgain;
                ASSERT_EQ(a->height, b->height) << file << kBakeAgain;
                int worst = 0;
                for (size_t i = 0; i < a->pixels.size(); ++i)
                    worst = std::max(worst, std::abs(int(a->pixels[i]) - int(b->pixels[i])));
                // One step of difference per channel is allowed: 128 against 129 passes, 128
                // against 130 fails. Only the largest difference is reported.
                EXPECT_LE(worst, 1) << file << kBakeAgain;
            } else {
                auto a = engine::ReadJsonFile(e.path());
                auto b = engine::ReadJsonFile(mine);
                ASSERT_TRUE(a.ok() && b.ok()) << file;
                std::string where;
                EXPECT_TRUE(SameJson(*a, *b, where)) << file << " differs at " << where << kBakeAgain;
            }
        }
        // The loop finds files that are absent from the committed folder; this count finds the
        // reverse, leftovers that the baker no longer writes.
        size_t committedFiles = std::distance(fs::directory_iterator(committed), fs::directory_iterator());
        EXPECT_EQ(committedFiles, files) << name << " holds files the baker does not make";
    }
}

TEST_F(LightingScenariosTest, EachScenarioAppliesToTheHouseWithNothingSkipped) {
    // Every id is unique: each holder is the one registered.
    auto holders = engine::FindObjectsOfType<Vexa::Vexa_UID>(/*includeInactive=*/true);
    vexa->RegisterAllUIDs();
    // Two holders with the same id would share one entry and leave the map smaller than the list,
    // so equal sizes prove the ids unique.
    EXPECT_EQ(Vexa::Vexa_UID::allGuids().size(), holders.size());
    for (const std::string& name : ScenarioNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(vexa->Load(name));
        for (auto& [array, counts] : vexa->lastCounts()) {
            // A skipped entry is a failure in each array, while the check below also rejects an
            // array that applied nothing at all.
            EXPECT_EQ(counts.skipped, 0) << array;
            if (array != "terrainInfos") {  // the house has none
                EXPECT_GT(counts.applied, 0) << array;
            }
        }
        EXPECT_EQ(vexa->lastCounts().size(), 6u);
        // Holds after each load in turn, so a scenario has to replace the lightmap of the one
        // before, not add to it.
        EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 1u);
        EXPECT_TRUE(engine::LightmapSettings::lightmaps()[0].lightmapColor);
    }
    // Each lamp is addressed, with its light and its bulb.
    int lamps = 0;
    for (auto* light : engine::FindObjectsOfType<engine::Light>(true)) {
        // rfind with position 0 can match only at the start, so this keeps the names that begin
        // with "Lamp_".
        if (light->gameObject()->name().rfind("Lamp_", 0) != 0) continue;
        ++lamps;
        EXPECT_NE(light->GetComponent<Vexa_Components::Vexa_Light>(), nullptr);
        auto* bulb = light->transform()->Find("Bulb");
        ASSERT_NE(bulb, nullptr);
        EXPECT_NE(bulb->gameObject()->GetComponent<Vexa_Components::Vexa_GameObject>(), nullptr);
    }
    // Without this count the loop would pass on a house with no lamps.
    EXPECT_EQ(lamps, 24);
}

TEST_F(LightingScenariosTest, TheChaptersLookDifferent) {
    auto names = ScenarioNames();
    ASSERT_EQ(names.size(), 2u);
    std::vector<glm::dvec3> means;
    for (auto& name : names) {
        auto img = engine::Image::ReadFile(
            (quarb_test::SourceData() / "lighting" / name / "Lightmap-0_comp_light.png").string());
        ASSERT_TRUE(img.ok()) << img.error();
        glm::dvec3 sum(0.0);
        // Four values make up one pixel; the first three are summed and the fourth is left out of
        // the mean.
        for (size_t i = 0; i + 3 < img->pixels.size(); i += 4)
            sum += glm::dvec3(img->pixels[i], img->pixels[i + 1], img->pixels[i + 2]);
        means.push_back(sum / double(img->pixels.size() / 4));
    }
    // The night is warm (red above blue); winter's lamps are colder.
    double nightWarmth = means[0].x / means[0].z, winterWarmth = means[1].x / means[1].z;
    // The ratio of red to blue does not depend on overall brightness. Means of 120 red and 80 blue
    // give 1.5, and winter would then have to stay below 1.4.
    EXPECT_GT(nightWarmth, winterWarmth + 0.1) << nightWarmth << " vs " << winterWarmth;
}

}  // namespace
