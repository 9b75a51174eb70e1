// Every scene, template and data asset the game ships loads without errors, so a broken data
// file fails here and not in front of a player.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "support/engine_fixture.h"

namespace {

class GameDataTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }  // Init fails on a broken asset
};

TEST_F(GameDataTest, EveryRegisteredSceneLoads) {
    for (auto& name : scenes().RegisteredScenes()) {
        auto r = scenes().LoadScene(name);
        ASSERT_TRUE(r.ok()) << r.error();
        scenes().UnloadSceneNow(*r);
    }
}

TEST_F(GameDataTest, EverySceneFileIsRegistered) {
    auto dir = quarb_test::SourceData() / "scenes";
    for (auto& e : std::filesystem::directory_iterator(dir)) {
        auto rel = "scenes/" + e.path().filename().string();
        bool found = false;
        for (auto& name : scenes().RegisteredScenes())
            found |= scenes().FileOf(name) == rel;
        EXPECT_TRUE(found) << rel << " is not in data/project/scenes.json";
    }
}

TEST_F(GameDataTest, EveryTemplateInstantiates) {
    auto dir = quarb_test::SourceData() / "templates";
    if (!std::filesystem::exists(dir)) GTEST_SKIP() << "no templates yet";
    scenes().CreateScene("Templates");
    for (auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(e.path(), quarb_test::SourceData()).generic_string();
        auto r = scenes().Instantiate(rel);
        ASSERT_TRUE(r.ok()) << r.error();
        engine::Object::DestroyImmediate(*r);
    }
}

}  // namespace
