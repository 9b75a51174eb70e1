/*
 * Drives a NetworkItemManager loaded from a scene file through spawning, updating and destroying
 * items, and checks both its list and the engine objects behind it. The fixture boots the engine
 * with its own data directory, loads the scene and runs one frame, so a test starts with a live
 * manager and an empty list. Items leave the list at once through the manager, while the objects
 * themselves end with a later frame, which is why calls and Frames alternate. Failures are read
 * from captured log lines or from the scene load result.
 */
#include "networking/network_item_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "support/engine_fixture.h"

using namespace Orvak::Common::GenericNetworking;

namespace {

// The scene "NetworkItems" holds a manager whose pairs name the item templates of the fixture
// data: 1 twice (crate first, then lamp), 2 the lamp, 3 a template without a NetworkItem.
class NetworkItemManagerTest : public quarb_test::EngineTest {
  protected:
    // Calls Boot itself instead of the base SetUp, because the data directory has to be in the
    // config before the scene file and its templates are looked up.
    void SetUp() override {
        auto config = quarb_test::TestConfig();
        config.dataDir = QUARB_SOURCE_DIR "/tests/networking/data";
        Boot(config);
        scenes().RegisterScene("NetworkItems", "scenes/NetworkItems.json");
        auto scene = scenes().LoadScene("NetworkItems");
        ASSERT_TRUE(scene.ok()) << scene.error();
        scenes().SetActiveScene(*scene);
        manager = NetworkItemManager::instance();
        ASSERT_NE(manager, nullptr);
        Frames(1);
    }
    // Calls fill unconditionally, so an empty function would throw; tests that want no data pass
    // nullptr to OnSpawnItem instead.
    static NetworkObjectPtr Data(const std::function<void(NetworkObject&)>& fill) {
        auto b = std::make_shared<NetworkObject>();
        fill(*b);
        return b;
    }

    NetworkItemManager* manager = nullptr;
};

TEST_F(NetworkItemManagerTest, SpawnsUnderTheManagerAndInitialises) {
    EXPECT_EQ(manager->gameObject()->name(), "Items");
    EXPECT_EQ(manager->prefabIDPairs().size(), 4u);
    EXPECT_TRUE(manager->items().empty());  // the list exists before InitializeItemManager

    // Template id 2 and unique id 40 differ on purpose, so that swapping the two would show up in
    // the checks below.
    auto* item = manager->OnSpawnItem(
        2, 40, Data([](NetworkObject& d) {
            d.ints.Set("hp", 5);
            d.intArrays.Set("path", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 2}));
        }));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->gameObject()->name(), "Lamp");
    EXPECT_EQ(item->transform()->parent(), manager->transform());
    EXPECT_EQ(item->uniqueID, 40);
    EXPECT_EQ(item->prefabID, 2);
    // The "path" array from the spawn data is absent: a spawned item takes over the scalar maps
    // only, as it does on an update.
    EXPECT_EQ(item->data->ToString(), R"(Ints: ["hp", 5] )");
    EXPECT_EQ(manager->GetItemByUniqueID(40), item);
    EXPECT_EQ(manager->GetItemByUniqueID(41), nullptr);

    // Duplicate template ids: the first pair wins.
    auto* crate = manager->OnSpawnItem(1, 41, nullptr);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->gameObject()->name(), "Crate");
    // Spawning with null data still gives the item an empty bag, so its data can be dereferenced.
    EXPECT_EQ(crate->data->ToString(), "");
    EXPECT_EQ(manager->items().size(), 2u);

    manager->InitializeItemManager();
    EXPECT_TRUE(manager->items().empty());
}

TEST_F(NetworkItemManagerTest, UpdatesCopyOnlyTheScalarMaps) {
    auto* item = manager->OnSpawnItem(1, 7, Data([](NetworkObject& d) { d.strings.Set("owner", "a"); }));
    ASSERT_NE(item, nullptr);
    std::vector<NetworkObjectPtr> received;
    int tag = 0;
    item->receiveUpdateEvent.AddListener(
        NetworkObjectEvent::Bind(&tag, &tag, [&](NetworkObjectPtr o) { received.push_back(o); }));

    auto arrays = Data([](NetworkObject& d) {
        d.intArrays.Set("cells", std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{3}));
    });
    // An update with nothing but an array leaves the item's data as it was, yet the event is still
    // raised and hands over the very same bag, array included.
    manager->OnNetworkItemUpdate(item, arrays);
    EXPECT_EQ(item->data->ToString(), R"(Strings: ["owner", "a"] )");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0], arrays);

    auto scalars = Data([](NetworkObject& d) {
        d.strings.Set("owner", "b");
        d.bools.Set("open", true);
        d.floats.Set("angle", 90.0f);
        d.ints.Set("n", 1);
        d.networkObjects.Set("nested", std::make_shared<NetworkObject>());
    });
    manager->OnNetworkItemUpdate(item, scalars);
    // "owner" goes from a to b and the three new scalars are added, while the nested bag stays out
    // of the item's data.
    EXPECT_EQ(item->data->ToString(),
              R"(Bools: ["open", True] Ints: ["n", 1] Floats: ["angle", 90] Strings: ["owner", "b"] )");
    EXPECT_EQ(received.size(), 2u);
}

TEST_F(NetworkItemManagerTest, DestroyedItemsLeaveTheList) {
    auto* a = manager->OnSpawnItem(1, 1, nullptr);
    auto* b = manager->OnSpawnItem(2, 2, nullptr);
    auto* c = manager->OnSpawnItem(2, 3, nullptr);
    ASSERT_TRUE(a && b && c);
    // The raw pointers dangle once their objects are gone; the Refs can still be tested then and
    // turn false.
    engine::Ref<NetworkItem> refA(a), refB(b);

    engine::Object::Destroy(a->gameObject());  // by other means
    Frames(1);
    EXPECT_FALSE(refA);
    // refA is already false after the first frame; the list is checked one frame later, when it
    // has gone from 3 items to 2.
    Frames(1);
    ASSERT_EQ(manager->items().size(), 2u);
    EXPECT_EQ(manager->GetItemByUniqueID(1), nullptr);

    // Here the entry goes within the call, from 2 to 1, and the object follows by the next frame.
    manager->OnDestroyItem(b);
    EXPECT_EQ(manager->items().size(), 1u);
    Frames(1);
    EXPECT_FALSE(refB);
    manager->OnNetworkItemUpdate(refB, std::make_shared<NetworkObject>());  // gone: nothing happens
    manager->OnDestroyItem(nullptr);
    EXPECT_EQ(manager->GetItemByUniqueID(3), c);
}

TEST_F(NetworkItemManagerTest, BadTemplateIDsSpawnNothing) {
    engine::Log::StartCapture();
    EXPECT_EQ(manager->OnSpawnItem(99, 1, nullptr), nullptr);
    EXPECT_EQ(manager->OnSpawnItem(3, 2, nullptr), nullptr);
    auto lines = engine::Log::StopCapture();
    // Must stop the test on a mismatch, since both lines are indexed below. Id 99 has no pair at
    // all; id 3 has one, but its template lacks the component.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].text.find("\"Items\""), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("99"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[1].text.find("\"Items\""), std::string::npos) << lines[1].text;
    EXPECT_NE(lines[1].text.find("prefab id 3 has no NetworkItem"), std::string::npos) << lines[1].text;
    // Destruction takes effect with a frame, so looking for the rejected instance any earlier
    // could still find it.
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("PlainProp"), nullptr);  // the instance was destroyed
    EXPECT_TRUE(manager->items().empty());
}

TEST_F(NetworkItemManagerTest, TheLatestManagerIsTheInstanceUntilItsObjectIsGone) {
    auto* second = engine::GameObject::Create("Second")->AddComponent<NetworkItemManager>();
    EXPECT_EQ(NetworkItemManager::instance(), second);
    engine::Object::Destroy(second->gameObject());
    Frames(1);
    // The instance does not fall back to the scene's first manager, although that one still
    // exists.
    EXPECT_EQ(NetworkItemManager::instance(), nullptr);
}

TEST_F(NetworkItemManagerTest, AMissingTemplateFailsTheSceneLoad) {
    auto doc = engine::Json::parse(R"({"objects": [{"components": [{"type": "NetworkItemManager",
        "_prefabIDPairs": [{"prefabID": 1, "prefab": "templates/Nowhere.json"}]}]}]})");
    auto r = scenes().LoadSceneFromJson("Bad", doc, "scenes/Bad.json");
    ASSERT_FALSE(r.ok());
    // The error joins the scene's path with the position of the bad value: object 0, component 0,
    // pair 0, field "prefab".
    EXPECT_NE(r.error().find("scenes/Bad.json: /objects/0/components/0/_prefabIDPairs/0/prefab"),
              std::string::npos)
        << r.error();
}

}  // namespace
