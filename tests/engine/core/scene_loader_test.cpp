/*
 * Loads small JSON scenes, and a few scenes by name, through the scene manager, then checks the
 * object graph, the error text or which scenes stay registered. Inline documents attach a Linker
 * component, whose Serialize ties JSON keys to fields of several kinds, so one class exercises
 * numbers, strings, lists, references and assets. Broken documents go through a shared helper that
 * wants the file name and JSON path in the error and no scene afterwards. The template tests fill
 * a temporary data directory before they boot the engine on it, because instances are read from
 * files there. Loading, listeners and unloading all act on the one scene manager of the running
 * fixture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/asset_database.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/type_registry.h"
#include "support/engine_fixture.h"

namespace {

// One field for each kind of value a scene document can hold here: number, text, object reference,
// component reference, list and asset. Documents name it by the string "Linker".
class Linker : public engine::Behaviour {
    ENGINE_TYPE(Linker, engine::Behaviour)
  public:
    // The default matters: a document without "speed" must leave 1.0 in place, and a test below
    // checks for it.
    float speed = 1.0f;
    std::string label;
    // Written in JSON as the integer id of an object, which may stand later in the document than
    // the reference.
    engine::Ref<engine::GameObject> target;
    // Takes an id too, but the field wants a component. If the id belongs to a game object, the
    // reference ends at the Linker on that object.
    engine::Ref<Linker> other;
    std::vector<int> numbers;
    engine::Ref<engine::Asset> asset;
    // The strings are the keys used in the documents below, so renaming one breaks them. A key
    // that nothing reads, such as "sped", makes the load fail instead of being skipped.
    void Serialize(engine::Archive& a) override {
        Super::Serialize(a);
        a("speed", speed);
        a("label", label);
        a("target", target);
        a("other", other);
        a("numbers", numbers);
        a("asset", asset);
    }
};
// Makes the type creatable from its name. Without it the documents below would fail with "unknown
// component type", as "Nope" does.
ENGINE_REGISTER_TYPE(Linker);

using engine::Json;

// One row of a table of failures. The pointers refer to string literals, so a row owns nothing.
struct BadDocument {
    const char* name;
    const char* doc;
    // Searched for as a substring, so a row may stop early: the missing template row ends at the
    // colon after the path and leaves the reason open.
    const char* expected;  // part of the error, from the file's name on
};

// Each document, loaded as scenes/<scene>.json, fails with the expected error and leaves no scene.
template <size_t N>
void ExpectEachFails(engine::SceneManager& scenes, const BadDocument (&cases)[N], const std::string& scene) {
    // The array is taken by reference so that its length N is deduced and the table needs no count
    // or end marker.
    for (auto& c : cases) {
        // The document is already parsed, and the path is passed beside it. That path is what the
        // expected errors start with.
        auto r = scenes.LoadSceneFromJson(scene, Json::parse(c.doc), "scenes/" + scene + ".json");
        // A fatal failure returns from this helper at once, so later rows are not tried, while the
        // calling test carries on. The row's name in the message tells which document was
        // accepted.
        ASSERT_FALSE(r.ok()) << c.name;
        EXPECT_NE(r.error().find(c.expected), std::string::npos) << c.name << ": " << r.error();
        // The rows share one scene name, so a half-built scene left by one row would show up here
        // before the next row reuses the name.
        EXPECT_EQ(scenes.GetSceneByName(scene), nullptr) << c.name;
    }
}

class SceneLoaderTest : public quarb_test::EngineTest {};

// The house's templates name data assets (game events, sounds).
class HouseSceneLoaderTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
};

// Object 1 carries a Linker whose two references both say 3, the id of its child further down.
// References therefore have to be resolved after the objects exist, not while reading the fields.
// The child's own Linker has no id, which is allowed.
TEST_F(SceneLoaderTest, ReadsObjectsComponentsAndReferences) {
    Json doc = Json::parse(R"({"objects": [
      {"id": 1, "name": "A", "position": [1, 2, 3], "rotation": [0, 90, 0], "static": true,
       "components": [{"type": "Linker", "id": 2, "speed": 4.5, "label": "hi", "target": 3, "other": 3,
                       "numbers": [1, 2]}],
       "children": [{"id": 3, "name": "B", "components": [{"type": "Linker", "enabled": false}]}]}
    ]})");
    auto scene = scenes().LoadSceneFromJson("S", doc, "scenes/S.json");
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto* a = engine::GameObject::Find("A");
    // Find gives a pointer that is dereferenced next, so the test must stop here if the object was
    // not made.
    ASSERT_TRUE(a);
    auto* l = a->GetComponent<Linker>();
    EXPECT_FLOAT_EQ(l->speed, 4.5f);
    EXPECT_EQ(l->label, "hi");
    ASSERT_TRUE(l->target);
    EXPECT_EQ(l->target->name(), "B");
    ASSERT_TRUE(l->other);  // an object id for a component field: that object's component
    // The disabled Linker is the one on B. The check shows that the reference reached that
    // component and not the enabled one on A.
    EXPECT_FALSE(l->other->enabled());
    EXPECT_EQ(l->numbers, (std::vector<int>{1, 2}));
    // Rotation is in degrees: 90 about y turns forward onto the x axis, so x is 1 up to rounding
    // in the trigonometry.
    EXPECT_NEAR(a->transform()->forward().x, 1.0f, 1e-5);
    EXPECT_EQ(l->target->transform()->parent(), a->transform());
    EXPECT_TRUE(a->isStatic());
    // Being static is not inherited: A sets it, and its child B stays non-static.
    EXPECT_FALSE(l->target->isStatic());
}

// Each document has one mistake, and the expected path leads to it with indexes counted from zero,
// so /objects/1/id is the second object's id. Objects and components draw ids from one set: a
// component with id 1 clashes with the object 1 that holds it.
TEST_F(SceneLoaderTest, BrokenFilesFailWithTheFileAndThePath) {
    const BadDocument cases[] = {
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
        {"static not a boolean", R"({"objects":[{"static":1}]})",
         "scenes/Bad.json: /objects/0/static: expected a boolean"},
        {"missing template", R"({"objects":[{"template":"templates/none.json"}]})",
         "scenes/Bad.json: /objects/0/template:"},
        {"object id used twice", R"({"objects":[{"id":1},{"id":1}]})",
         "scenes/Bad.json: /objects/1/id: id 1 is used twice"},
        {"component id used twice", R"({"objects":[{"id":1,"components":[{"type":"Linker","id":1}]}]})",
         "scenes/Bad.json: /objects/0/components/0/id: id 1 is used twice"},
        {"name of the wrong type", R"({"objects":[{"name":7}]})",
         "scenes/Bad.json: /objects/0/name: expected a string"},
        {"active of the wrong type", R"({"objects":[{"active":"yes"}]})",
         "scenes/Bad.json: /objects/0/active: expected a boolean"},
    };
    ExpectEachFails(scenes(), cases, "Bad");
}

TEST_F(SceneLoaderTest, MissingFieldsKeepTheirDefaults) {
    auto r = scenes().LoadSceneFromJson(
        "S", Json::parse(R"({"objects":[{"name":"A","components":[{"type":"Linker"}]}]})"), "s");
    ASSERT_TRUE(r.ok());
    EXPECT_FLOAT_EQ(engine::GameObject::Find("A")->GetComponent<Linker>()->speed, 1.0f);
}

// Asking for "Farmhouse" yields a scene whose own name is "FarmHouse", and looking up either
// spelling returns the same pointer. Code that compares scene names must use the scene's name, not
// the one it asked for.
TEST_F(HouseSceneLoaderTest, TheHouseSceneIsFoundUnderBothNames) {
    auto r = scenes().LoadScene("Farmhouse");
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ((*r)->name(), "FarmHouse");
    EXPECT_EQ(scenes().GetSceneByName("FarmHouse"), *r);
    EXPECT_EQ(scenes().GetSceneByName("Farmhouse"), *r);
}

// Without the start-up load of every data asset (as here), an asset a scene names loads on first
// use; one that does not exist is still an error.
TEST_F(SceneLoaderTest, NamedAssetsLoadOnFirstUseWhenNotAllAreLoaded) {
    auto r = scenes().LoadSceneFromJson("S", Json::parse(R"({"objects":[{"name":"A","components":[
            {"type":"Linker","asset":"assets/lighting/farmhouse_winter.json"}]}]})"),
                                        "s");
    ASSERT_TRUE(r.ok()) << r.error();
    auto* linked = engine::GameObject::Find("A")->GetComponent<Linker>()->asset.get();
    ASSERT_NE(linked, nullptr);
    // The same pointer, not an equal copy: the reference in the scene and a lookup by path share
    // one loaded asset.
    EXPECT_EQ(linked, eng().assets().Find("assets/lighting/farmhouse_winter.json"));
    auto missing = scenes().LoadSceneFromJson("T", Json::parse(R"({"objects":[{"name":"B","components":[
            {"type":"Linker","asset":"assets/lighting/none.json"}]}]})"),
                                              "t");
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().find("no asset at \"assets/lighting/none.json\""), std::string::npos);
}

// The first listener removes the second while the load is still being announced. The second must
// then stay silent even in that round, so one load gives one entry. After the first is removed as
// well, another load adds nothing.
TEST_F(SceneLoaderTest, LoadListenersCanLeaveAndRemoveEachOther) {
    std::vector<std::string> heard;
    // Declared ahead of the first listener so that its lambda can capture it by reference. The
    // real id is filled in below, before a load can call the lambda.
    int second = 0;
    int first = scenes().AddSceneLoadedListener([&](engine::Scene* s) {
        heard.push_back("first " + s->name());
        scenes().RemoveSceneLoadedListener(second);
    });
    second =
        scenes().AddSceneLoadedListener([&](engine::Scene* s) { heard.push_back("second " + s->name()); });
    ASSERT_TRUE(scenes().LoadScene("SplashScreen").ok());
    scenes().RemoveSceneLoadedListener(first);
    ASSERT_TRUE(scenes().LoadScene("SplashScreen").ok());
    EXPECT_EQ(heard, std::vector<std::string>{"first SplashScreen"});
}

// Starting an operation changes nothing at once: isDone stays false until a frame has run. Here
// one frame completes the load, and another completes the unload.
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
    // A failed load also ends as done, with the reason in error. Code waiting on isDone must look
    // at error before it uses the scene.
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
    // The reference is tested after the unload because a raw pointer could not tell whether the
    // object had been destroyed.
    engine::Ref<engine::GameObject> ref(keep);
    scenes().UnloadSceneNow(*s);
    EXPECT_TRUE(ref);
}

// Resolve needs no running engine. Absolute and empty paths are refused, and so are paths that
// climb out: "scenes/../../x" goes down one level and up two, which ends above /data.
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

// Over a data directory of its own, with templates written by the test.
class TemplateTest : public quarb_test::EngineTest {
  protected:
    // Takes the place of the base SetUp and calls Boot itself, since the configuration must point
    // at the temporary directory. The directory comes first because an output stream does not
    // create missing folders, and the templates are written before the engine starts.
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "templates");
        // Ids 1, 2 and 3 belong to the template file. An override in another document addresses
        // the Linker by its id 2.
        Write("thing.json", R"({"objects":[{"id":1,"name":"Thing",
            "components":[{"type":"Linker","id":2,"speed":2,"label":"base"}],
            "children":[{"id":3,"name":"Part"}]}]})");
        // Holds an instance of itself, however deep.
        Write("mirror.json",
              R"({"objects":[{"name":"Mirror","children":[{"template":"templates/mirror.json"}]}]})");
        auto c = quarb_test::TestConfig();
        c.dataDir = dir.path();
        Boot(c);
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete when Write returns.
    void Write(const char* name, const char* text) { std::ofstream(dir.path() / "templates" / name) << text; }
    // A member of the fixture, so it exists before SetUp runs and is destroyed after TearDown.
    quarb_test::TempDir dir;
};

// Two sets of ids meet in one override. Its outer "target": 2 is looked up in the template, while
// the field "target": 10 refers to the Holder in the scene document. Fields not overridden keep
// the template's values, so speed stays 2 while label changes.
TEST_F(TemplateTest, InstancesTakeOverridesAndReferencesIntoTheOuterFile) {
    auto& e = eng();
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
    // The reverse direction: id 20 on the instance stands for the root object made from the
    // template.
    EXPECT_EQ(engine::GameObject::Find("Holder")->GetComponent<Linker>()->target.get(), inst);
    EXPECT_FLOAT_EQ(inst->transform()->position().y, 1.0f);

    // A template can also be made directly, without a document. glm::quat takes w first, so (1, 0,
    // 0, 0) is no rotation.
    auto* made = e.scenes().Instantiate("templates/thing.json", glm::vec3(5, 0, 0), glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(made);
    EXPECT_FLOAT_EQ(made->transform()->position().x, 5.0f);
    EXPECT_TRUE(made->transform()->Find("Part"));

    // The template has no id 7. The error names the scene file, because the override is written
    // there and not in the template.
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

// The self-nesting row blames templates/mirror.json, since the offending key is inside the
// template. The other mistakes sit on the instance and are reported against the scene file. An
// instance's id counts among the ids of the document around it.
TEST_F(TemplateTest, BadInstancesFailWithTheFileAndThePath) {
    const BadDocument cases[] = {
        {"a template that holds itself", R"({"objects":[{"template":"templates/mirror.json"}]})",
         "templates/mirror.json: /objects/0/children/0/template: templates nest too deep"},
        {"instance name of the wrong type", R"({"objects":[{"template":"templates/thing.json","name":3}]})",
         "scenes/B.json: /objects/0/name: expected a string"},
        {"instance active of the wrong type",
         R"({"objects":[{"template":"templates/thing.json","active":1}]})",
         "scenes/B.json: /objects/0/active: expected a boolean"},
        {"instance id used twice", R"({"objects":[{"id":4},{"id":4,"template":"templates/thing.json"}]})",
         "scenes/B.json: /objects/1/id: id 4 is used twice"},
    };
    ExpectEachFails(scenes(), cases, "B");
    EXPECT_EQ(engine::GameObject::Find("Thing"), nullptr);  // nothing is left behind
}

}  // namespace
