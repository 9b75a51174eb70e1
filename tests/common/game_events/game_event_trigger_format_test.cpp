/*
 * Tests how trigger lists are read from scene data, and that the game's event database is
 * complete. The format tests wrap a list in a small scene, load it, and look either at the payload
 * of the trigger that was read or at the text of the load error. The database tests load the
 * game's own assets, write the database out to count its fields, and compare the ids that some
 * events declare with the ones expected.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_trigger.h"
#include "engine/core/asset_database.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/startup_hooks.h"
#include "engine/core/type_registry.h"
#include "support/engine_fixture.h"

namespace {

using namespace Orvak::Common::GameEvents;

// A scene component with a designer trigger list, as interactables and volumes have.
class TriggerListHolder : public engine::Behaviour {
    ENGINE_TYPE(TriggerListHolder, engine::Behaviour)
  public:
    std::vector<GameEventTrigger> _triggers;
    void Serialize(engine::Archive& a) override {
        Super::Serialize(a);
        // The name must match the key that Load writes into the scene, and it also appears in the
        // error paths checked below.
        a("_triggers", _triggers);
    }
};
ENGINE_REGISTER_TYPE(TriggerListHolder);

class GameEventTriggerFormatTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // These assets must exist before a scene is loaded, because references to them are looked
        // up by path during the load.
        auto* popup = engine_->assets().Add(std::make_unique<engine::Template>(), "templates/TestPopup.json");
        EXPECT_NE(popup, nullptr);
        auto s = engine_->assets().LoadFromJson({
            {"assets/test/show_popup.json", {{"type", "GameEventData"}}},
            {"assets/test/family_member.json", {{"type", "GameEventData"}}},
        });
        EXPECT_TRUE(s.ok()) << s.error();
    }

    // Target has id 1 and is there to be referred to. Holder is the second object and the list
    // sits in its first component, so error paths begin with /objects/1/components/0/_triggers.
    // The result is returned unchecked, as some tests expect the load to fail.
    engine::Result<engine::Scene*> Load(const engine::Json& triggers) {
        engine::Json doc = {{"objects",
                             {{{"id", 1}, {"name", "Target"}},
                              {{"id", 2},
                               {"name", "Holder"},
                               {"components", {{{"type", "TriggerListHolder"}, {"_triggers", triggers}}}}}}}};
        return engine_->scenes().LoadSceneFromJson("Test", doc, "scenes/Test.json");
    }
};

TEST_F(GameEventTriggerFormatTest, ReadsPayloadPairsAndReferences) {
    // The kind of an object's value decides how it is resolved: a number is the id of an object in
    // the scene, a string is the path of an asset, and null stores the id with nothing under it.
    // In the file a delayType of 1 means Scaled.
    auto triggers = engine::Json::parse(R"([{
        "gameEventData": "assets/test/show_popup.json", "delay": 1.5, "delayType": 1,
        "bools": [{"id": "Enable", "value": true}],
        "ints": [{"id": "Coins", "value": 4}],
        "floats": [{"id": "Radius", "value": 2.5}],
        "strings": [{"id": "Steppy", "value": "step"}],
        "objects": [{"id": "Object", "value": 1},
                    {"id": "Prefab", "value": "templates/TestPopup.json"},
                    {"id": "FamilyMember", "value": "assets/test/family_member.json"},
                    {"id": "Location", "value": null}],
        "fmodEvents": [{"id": "Event", "value": "event:/SFX/Door"}]
    }])");
    auto scene = Load(triggers);
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto* holder = engine::GameObject::Find("Holder")->GetComponent<TriggerListHolder>();
    ASSERT_EQ(holder->_triggers.size(), 1u);
    auto& t = holder->_triggers[0];
    EXPECT_EQ(t.gameEventData.get(), engine_->assets().Find("assets/test/show_popup.json"));
    EXPECT_FLOAT_EQ(t.delay, 1.5f);
    EXPECT_EQ(t.delayType, GameEventTrigger::TimeType::Scaled);
    // Built directly, so the values can be read without raising the event or waiting out its 1.5 s
    // delay.
    auto info = t.BuildPayload();
    EXPECT_TRUE(info.GetBool("Enable"));
    EXPECT_EQ(info.GetInt("Coins"), 4);
    EXPECT_FLOAT_EQ(info.GetFloat("Radius"), 2.5f);
    EXPECT_EQ(info.GetString("Steppy"), "step");
    EXPECT_EQ(info.GetFMODEvent("Event"), "event:/SFX/Door");
    EXPECT_EQ(info.GetObject<engine::GameObject>("Object"), engine::GameObject::Find("Target"));
    EXPECT_EQ(info.GetObject<engine::Template>("Prefab"), engine_->assets().Find("templates/TestPopup.json"));
    EXPECT_EQ(info.GetObject("FamilyMember"), engine_->assets().Find("assets/test/family_member.json"));
    EXPECT_TRUE(info.HasObject("Location"));
    EXPECT_EQ(info.GetObject("Location"), nullptr);
}

// The message needs to be only a part of the load error, so most rows leave out the start of the
// path.
struct BadTriggerCase {
    const char* name;
    const char* triggers;
    const char* message;
};

TEST_F(GameEventTriggerFormatTest, BadReferencesNameTheFileAndPath) {
    // The first row spells out the whole location: file name, second object, first component,
    // first trigger, first object pair and its value. The last row shows that a misspelt field,
    // "delays" for "delay", is an error and is not skipped.
    const BadTriggerCase cases[] = {
        {"dangling id", R"([{"objects": [{"id": "Object", "value": 99}]}])",
         "scenes/Test.json: /objects/1/components/0/_triggers/0/objects/0/value: dangling reference"},
        {"missing asset", R"([{"objects": [{"id": "FamilyMember", "value": "assets/none.json"}]}])",
         "/_triggers/0/objects/0/value: no asset at \"assets/none.json\""},
        {"wrong kind", R"([{"objects": [{"id": "Object", "value": true}]}])",
         "/_triggers/0/objects/0/value: expected the id of an object"},
        {"missing event", R"([{"gameEventData": "assets/none.json"}])",
         "/_triggers/0/gameEventData: no asset at"},
        {"unknown field", R"([{"delays": 1}])", "/_triggers/0/delays: unknown field"},
    };
    for (auto& c : cases) {
        auto scene = Load(engine::Json::parse(c.triggers));
        // A load that succeeds ends the test here, since there would be no error text to search.
        ASSERT_FALSE(scene.ok()) << c.name;
        EXPECT_NE(scene.error().find(c.message), std::string::npos) << c.name << ": " << scene.error();
    }
}

class GameEventDatabaseTest : public quarb_test::EngineTest {
  protected:
    // Has the fixture load the game's assets, which the test below needs to find a database
    // instance.
    bool loadAssets() const override { return true; }
};

TEST_F(GameEventDatabaseTest, LoadsWithTheGameWithEveryEvent) {
    auto* db = GameEventDatabase::instance();
    ASSERT_NE(db, nullptr);
    engine::Json fields = engine::Json::object();
    // An archive over an empty JSON object is used for writing, so Serialize fills it with one
    // entry per field of the database.
    engine::Archive w(fields);
    db->Serialize(w);
    // A field added to or removed from the database's Serialize changes this count, and the number
    // has to be changed with it.
    EXPECT_EQ(fields.size(), 21u);
    // A reference that is set is written as a string, so any other kind of value marks an event
    // left empty.
    for (auto it = fields.begin(); it != fields.end(); ++it)
        EXPECT_TRUE(it.value().is_string()) << it.key() << " is not set";

    struct Declared {
        GameEventData* event;
        std::vector<std::string> objects;
    };
    const Declared declared[] = {
        {db->showGamePopupEvent.get(), {"Prefab"}},       {db->familySpawnEvent.get(), {"FamilyMember"}},
        {db->collectFamilyEvent.get(), {"FamilyMember"}}, {db->makeNoiseEvent.get(), {"PositionObject"}},
        {db->enableDisableObjectEvent.get(), {"Object"}}, {db->scarePlayerEvent.get(), {"TargetLocation"}},
    };
    // TypeFromID gives null for an id the event does not declare, so this fails if an object id is
    // renamed or missing in the asset.
    for (auto& d : declared)
        for (auto& id : d.objects)
            EXPECT_NE(d.event->TypeFromID(id), nullptr) << d.event->path() << " " << id;
    EXPECT_STREQ(db->familySpawnEvent->TypeFromID("FamilyMember"), "FamilyMemberData");
    // The lists are compared in order as well as content, so "Amount" before "Radius" would fail.
    EXPECT_EQ(db->makeNoiseEvent->eventFloats, (std::vector<std::string>{"Radius", "Amount"}));
    EXPECT_EQ(db->addCoinsEvent->eventInts, (std::vector<std::string>{"Coins"}));
    EXPECT_EQ(db->FMODSoundEvent->eventFMODEvents, (std::vector<std::string>{"Event"}));
    // Clears the static state at the end of the test, so that it does not carry over.
    engine::StaticReset::ResetAll();
}

}  // namespace
