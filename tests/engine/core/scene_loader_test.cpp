#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/type_registry.h"
#include "support/engine_fixture.h"

namespace {

class Linker : public engine::Behaviour {
    ENGINE_TYPE(Linker, engine::Behaviour)
  public:
    float speed = 1.0f;
    std::string label;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Linker> other;
    std::vector<int> numbers;
    void Serialize(engine::Archive& a) override {
        Super::Serialize(a);
        a("speed", speed);
        a("label", label);
        a("target", target);
        a("other", other);
        a("numbers", numbers);
    }
};
ENGINE_REGISTER_TYPE(Linker);

using engine::Json;

class SceneLoaderTest : public quarb_test::EngineTest {};

// The house's templates name data assets (game events, sounds).
class HouseSceneLoaderTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
};

TEST_F(SceneLoaderTest, ReadsObjectsComponentsAndReferences) {
    Json doc = Json::parse(R"({"objects": [
      {"id": 1, "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0],
       "components": [{"type": "Linker", "id": 2, "speed": 4.5, "label": "hi", "target": 3, "other": 3,
                       "numbers": [1, 2]}],
       "children": [{"id": 3, "name": "B", "components": [{"type": "Linker", "enabled": false}]}]}
    ]})");
    auto scene = scenes().LoadSceneFromJson("S", doc, "scenes/S.json");
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto* a = engine::GameObject::Find("A");
    ASSERT_TRUE(a);
    auto* l = a->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 4.5f);
    EXPECT_EQ(l->label, "hi");
    ASSERT_TRUE(l->target);
    EXPECT_EQ(l->target->name(), "B");
    ASSERT_TRUE(l->other);  // an object id for a component field: that object's component
    EXPECT_FALSE(l->other->enabled());
    EXPECT_EQ(l->numbers, (std::vector<int>{1, 2}));
    EXPECT_NEAR(a->transform()->forward().x, 1.0f, 1e-5);
    EXPECT_EQ(l->target->transform()->parent(), a->transform());
}

TEST_F(SceneLoaderTest, BrokenFilesFailWithTheFileAndThePath) {
    struct Case {
        const char* name;
        const char* doc;
        const char* expected;
    };
    const Case cases[] = {
        {"unknown component", R"({"objects":[{"components":[{"type":"Nope"}]}]})",
         "scenes/Bad.json: /objects/0/components/0/type: unknown component type \"Nope\""},
        {"unknown field", R"({"objects":[{"components":[{"type":"Linker","sped":2}]}]})",
         "scenes/Bad.json: /objects/0/components/0/sped: unknown field"},
        {"dangling reference",
         R"({"objects":[{"children":[{"components":[{"type":"Linker","target":99}]}]}]})",
         "scenes/Bad.json: /objects/0/children/0/components/0/target: dangling reference"},
        {"wrong type", R"({"objects":[{"components":[{"type":"Linker","speed":"fast"}]}]})",
         "scenes/Bad.json: /objects/0/components/0/speed: expected a number"},
        {"unknown layer", R"({"objects":[{"layer":"Nowhere"}]})",
         "scenes/Bad.json: /objects/0/layer: unknown layer"},
        {"missing template", R"({"objects":[{"template":"templates/none.json"}]})",
         "scenes/Bad.json: /objects/0/template:"},
    };
    for (auto& c : cases) {
        auto r = scenes().LoadSceneFromJson("Bad", Json::parse(c.doc), "scenes/Bad.json");
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << c.name << ": " << r.error();
        EXPECT_EQ(scenes().GetSceneByName("Bad"), nullptr) << c.name;
    }
}

TEST_F(SceneLoaderTest, MissingFieldsKeepTheirDefaults) {
    auto r = scenes().LoadSceneFromJson(
        "S", Json::parse(R"({"objects":[{"name":"A","components":[{"type":"Linker"}]}]})"), "s");
    ASSERT_TRUE(r.ok());
    EXPECT_FLOAT_EQ(engine::GameObject::Find("A")->GetComponent<Linker>()->speed, 1.0f);
}

TEST_F(HouseSceneLoaderTest, TheHouseSceneIsFoundUnderBothNames) {
    auto r = scenes().LoadScene("Farmhouse");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ((*r)->name(), "FarmHouse");
    EXPECT_EQ(scenes().GetSceneByName("FarmHouse"), *r);
    EXPECT_EQ(scenes().GetSceneByName("Farmhouse"), *r);
}

TEST_F(SceneLoaderTest, AsyncLoadAndUnloadCompleteInTheSceneStep) {
    auto op = scenes().LoadSceneAsync("SplashScreen");
    EXPECT_FALSE(op->isDone);
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(scenes().GetSceneByName("SplashScreen"));
    auto un = scenes().UnloadSceneAsync("SplashScreen");
    Frames(1);
    EXPECT_TRUE(un->isDone);
    EXPECT_FALSE(scenes().GetSceneByName("SplashScreen"));
    auto bad = scenes().LoadSceneAsync("NoSuchScene");
    Frames(1);
    EXPECT_TRUE(bad->isDone);
    EXPECT_FALSE(bad->error.empty());
}

TEST_F(SceneLoaderTest, PersistentObjectsSurviveUnloads) {
    auto s = scenes().LoadScene("SplashScreen");
    ASSERT_TRUE(s.ok());
    scenes().SetActiveScene(*s);
    auto* keep = engine::GameObject::Create("keep");
    scenes().DontDestroyOnLoad(keep);
    engine::Ref<engine::GameObject> ref(keep);
    scenes().UnloadSceneNow(*s);
    EXPECT_TRUE(ref);
}

TEST(ResourcesTest, PathsStayInsideTheDataDirectory) {
    struct Case {
        const char* path;
        bool ok;
    };
    const Case cases[] = {{"scenes/Boot.json", true},
                          {"/etc/passwd", false},
                          {"../secret", false},
                          {"scenes/../../x", false},
                          {"", false},
                          {"a/b/c.json", true}};
    for (auto& c : cases)
        EXPECT_EQ(engine::Resources::Resolve("/data", c.path).ok(), c.ok) << c.path;
}

}  // namespace

namespace {

TEST(TemplateTest, InstancesTakeOverridesAndReferencesIntoTheOuterFile) {
    quarb_test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "templates");
    std::ofstream(dir.path() / "templates" / "thing.json") << R"({"objects":[{"id":1,"name":"Thing",
        "components":[{"type":"Linker","id":2,"speed":2,"label":"base"}],
        "children":[{"id":3,"name":"Part"}]}]})";
    engine::EngineConfig c;
    c.dataDir = dir.path();
    c.loadAssets = false;
    engine::Engine e(c);
    ASSERT_TRUE(e.Init().ok());
    Json doc = Json::parse(R"({"objects":[
        {"id": 10, "name": "Holder", "components": [{"type": "Linker", "target": 20}]},
        {"id": 20, "template": "templates/thing.json", "name": "Instance", "position": [0, 1, 0],
         "overrides": [{"target": 2, "fields": {"label": "changed", "target": 10}}]}]})");
    auto r = e.scenes().LoadSceneFromJson("S", doc, "scenes/S.json");
    ASSERT_TRUE(r.ok()) << r.error();
    auto* inst = engine::GameObject::Find("Instance");
    ASSERT_TRUE(inst);
    auto* l = inst->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 2.0f);
    EXPECT_EQ(l->label, "changed");
    ASSERT_TRUE(l->target);
    EXPECT_EQ(l->target->name(), "Holder");
    EXPECT_EQ(engine::GameObject::Find("Holder")->GetComponent<Linker>()->target.get(), inst);
    EXPECT_FLOAT_EQ(inst->transform()->position().y, 1.0f);

    auto* made = e.scenes().Instantiate("templates/thing.json", glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(made);
    EXPECT_FLOAT_EQ(made->transform()->position().x, 5.0f);
    EXPECT_TRUE(made->transform()->Find("Part"));

    auto bad = e.scenes().LoadSceneFromJson(
        "B",
        Json::parse(
            R"({"objects":[{"template":"templates/thing.json","overrides":[{"target":7,"fields":{}}]}]})"),
        "scenes/B.json");
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.error().find("scenes/B.json: /objects/0/overrides/0/target: dangling reference"),
              std::string::npos)
        << bad.error();
}

}  // namespace
