/*
 * Tests the collider centre, scene lookup and kept-asset helpers against a running engine. Each
 * test builds its own scene or asset through the engine, then asks the helper about it.
 */
#include <gtest/gtest.h>

#include "common/utility/collider_tools.h"
#include "common/utility/mutable_asset.h"
#include "common/utility/scene_list_extensions.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/physics/box_collider.h"
#include "support/engine_fixture.h"

namespace {

using namespace Orvak::Common::Utility;

class EditorToolsTest : public quarb_test::EngineTest {};

TEST_F(EditorToolsTest, ColliderCenterIsTheMiddleOfItsWorldBounds) {
    scenes().CreateScene("Test");
    auto* go = engine::GameObject::Create("Crate");
    go->transform()->setPosition({1, 2, 3});
    go->transform()->setLocalScale({2, 2, 2});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setCenter({0, 1, 0});
    // The local centre is scaled and then moved by the object's position: (0, 1, 0) * 2 + (1, 2,
    // 3) = (1, 4, 3). A null collider gives the origin.
    EXPECT_EQ(ColliderTools::GetColliderCenter(box), glm::vec3(1, 4, 3));
    EXPECT_EQ(ColliderTools::GetColliderCenter(nullptr), glm::vec3(0));
}

TEST_F(EditorToolsTest, SceneInstancesAreTheLoadedScenesOfThatExactName) {
    auto* a = scenes().CreateScene("Room");
    scenes().CreateScene("Hall");
    auto* b = scenes().CreateScene("Room");
    // Both scenes named Room stay loaded side by side and come back in creation order; the match
    // is case-sensitive.
    EXPECT_EQ(SceneListExtensions::GetSceneInstances("Room"), (std::vector<engine::Scene*>{a, b}));
    EXPECT_TRUE(SceneListExtensions::GetSceneInstances("room").empty());
    EXPECT_TRUE(SceneListExtensions::GetSceneInstances("Cellar").empty());
}

TEST_F(EditorToolsTest, AMutableAssetMarksItselfKeptOnceLoaded) {
    ASSERT_TRUE(eng().assets().LoadFromJson({{"assets/test/mutable.json", {{"type", "MutableAsset"}}}}).ok());
    auto* asset = eng().assets().Find<MutableAsset>("assets/test/mutable.json");
    ASSERT_NE(asset, nullptr);
    // Nothing in the test sets this flag, so loading the asset must have done it.
    EXPECT_TRUE(asset->keptWhenUnused());
}

}  // namespace
