// The level set-up on a small house: rooms with searchables, two layouts with a door each, and
// the templates it hides.
#include "world/level/level.h"

#include <map>
#include <memory>
#include <set>
#include <string>

#include "actors/family/family_member_data.h"
#include "ai/house/room.h"
#include "ai/house/room_connection.h"
#include "ai/house/room_network.h"
#include "common/spine/game_state.h"
#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/math/random.h"
#include "engine/storage/player_prefs.h"
#include "support/engine_fixture.h"
#include "systems/difficulty/chapter_data.h"
#include "systems/difficulty/chapter_database.h"
#include "systems/difficulty/difficulty.h"
#include "systems/profile/save_info.h"
#include "world/doors/interactable_door.h"
#include "world/interactables/interactable_searchable.h"

namespace {

using engine::Json;

// Rooms and their searchable counts, in the network's order. The kitchen has none.
const std::vector<std::pair<std::string, int>> kRooms = {
    {"1_Foyer", 2}, {"1_Hall", 3}, {"1_Den", 3}, {"1_Kitchen", 0}, {"1_Study", 4}};

// A test builds the house as JSON with House, opens it with Load, and then either calls the layout
// and level methods itself or lets one frame run the level. Results are read back from the
// searchables through Holding, or from captured log text.
class LevelTest : public quarb_test::EngineTest {
  protected:
    // SetUp registers no chapter of its own, so its lookup of "gamemode_presents" depends on one
    // already being loaded.
    bool loadAssets() const override { return true; }
    // Tests that loop over seeds call this again after Boot, so it has to renew everything they
    // use: save data, difficulty, templates, chapter pointer and family member.
    void SetUp() override {
        EngineTest::SetUp();
        engine::PlayerPrefs::OpenInMemory();
        SaveInfo::Initialize();
        SaveInfo::Load();
        // The asset database takes the object over; `mode` is a plain pointer to it, and running
        // SetUp again replaces it.
        mode = static_cast<DifficultyModeData*>(
            eng().assets().Add(std::make_unique<DifficultyModeData>(), "assets/test/mode.json"));
        mode->id = "normal";
        mode->coinMultiplier = 1.0f;
        mode->maximumCupcakesAvailable = 4;
        Difficulty::SetDifficultyMode(mode);
        for (const char* name :
             {"Cupcake", "Story_A", "Story_B", "Story_C", "Scare_A", "Scare_B", "Note", "Member"})
            eng().assets().AddTemplate(
                std::string("templates/test/") + name + ".json",
                Json::parse(std::string(R"({"objects": [{"id": 1, "name": ")") + name + R"("}]})"));
        chapter = ChapterDatabase::GetChapterByID("gamemode_presents");
        ASSERT_NE(chapter, nullptr);
        // Registered under a path because the house JSON refers to the member by that path. The
        // Note template doubles as its highlight.
        auto* member = static_cast<FamilyMemberData*>(
            eng().assets().Add(std::make_unique<FamilyMemberData>(), "assets/test/member.json"));
        member->id = "Pippet";
        member->prefab = T("Member");
        member->highlightPrefab = T("Note");
    }
    // Holding compares the pointer found here with a searchable's content, so it is the identity
    // of the template that counts, not its name.
    engine::Template* T(const std::string& name) {
        return static_cast<engine::Template*>(eng().assets().Find("templates/test/" + name + ".json"));
    }
    // The house: room ids from 100, searchables from 200, the connection 30 with its door point
    // at (5, 0, 0), layout_a (40, door 41 at z 0.49) and layout_b (50, door 51 at z 0.5).
    Json House(const Json& layoutA, const Json& layoutB, bool withLevel = true) {
        Json objects = Json::array();
        Json roomIds = Json::array();
        // Component ids run on across the rooms: Foyer 200 and 201, Hall 202 to 204, Den 205 to
        // 207, Study 208 to 211, twelve in all. The owning objects use the same number plus 1000.
        int searchableId = 200;
        for (size_t r = 0; r < kRooms.size(); ++r) {
            // Explicit arrays, since a default Json is null and the Kitchen, which adds nothing,
            // must still yield two empty lists.
            Json searchables = Json::array();
            Json children = Json::array();
            for (int i = 0; i < kRooms[r].second; ++i) {
                searchables.push_back(searchableId);
                children.push_back(
                    {{"id", searchableId + 1000},
                     {"name", kRooms[r].first + "_S" + std::to_string(i)},
                     {"components", {{{"type", "Interactable_Searchable"}, {"id", searchableId}}}}});
                ++searchableId;
            }
            // The position in kRooms gives the id: Foyer 100, Hall 101, Den 102, Kitchen 103,
            // Study 104. Reordering the table would change which rooms the connection joins and
            // which room the tests mean by 101.
            const int id = 100 + static_cast<int>(r);
            roomIds.push_back(id);
            objects.push_back(
                {{"id", id + 1000},
                 {"name", kRooms[r].first},
                 {"components",
                  {{{"type", "Room"}, {"id", id}, {"_id", kRooms[r].first}, {"_searchables", searchables}}}},
                 {"children", children}});
        }
        // RoomNetwork refers to component 2, the Floor on child object 3, and that lists the rooms
        // and the connection. The rooms themselves are top-level objects, tied to the floor by id
        // alone.
        objects.push_back(
            {{"id", 1},
             {"name", "Rooms"},
             {"components", {{{"type", "RoomNetwork"}, {"_floors", {2}}}}},
             {"children",
              {{{"id", 3},
                {"name", "Floor"},
                {"components",
                 {{{"type", "Floor"}, {"id", 2}, {"rooms", roomIds}, {"connections", {30}}}}}}}}});
        // doorSpawnPoint names the child's Transform by id 33, which is why that Transform is
        // spelled out as a component.
        objects.push_back({{"id", 31},
                           {"name", "C01"},
                           {"components",
                            {{{"type", "RoomConnection"},
                              {"id", 30},
                              {"doorSpawnPoint", 33},
                              {"connectedRooms", {100, 101}}}}},
                           {"children",
                            {{{"id", 32},
                              {"name", "DoorPoint"},
                              {"position", {5, 0, 0}},
                              {"components", {{{"type", "Transform"}, {"id", 33}}}}}}}});
        // The caller's fields become the component's own, and type, id and _id are set last so
        // that they win. Working on a copy lets one Json serve both layouts. For id 40 the object
        // is 1040, the door object 2040 and the door component 41, clear of the ids used by rooms
        // and searchables.
        auto layout = [](int id, const char* name, const Json& data, float doorZ) {
            Json c = data;
            c["type"] = "LevelLayout";
            c["id"] = id;
            c["_id"] = name;
            return Json{{"id", id + 1000},
                        {"name", name},
                        {"components", {c}},
                        {"children",
                         {{{"id", id + 2000},
                           {"name", std::string(name) + "_Door"},
                           {"position", {5, 0, doorZ}},
                           {"components", {{{"type", "Interactable_Door"}, {"id", id + 1}}}}}}}};
        };
        // Both doors share x and y with the door point, so z alone is the distance: 0.49 falls
        // inside the half-metre limit, while 0.5 is exact in binary and sits right on it.
        objects.push_back(layout(40, "layout_a", layoutA, 0.49f));
        objects.push_back(layout(50, "layout_b", layoutB, 0.5f));
        // Without the Level object no first run picks a layout, so both stay in the scene and a
        // test can drive either one by hand.
        if (withLevel)
            objects.push_back({{"id", 60},
                               {"name", "Level"},
                               {"components",
                                {{{"type", "Level"},
                                  {"id", 61},
                                  {"_levelLayouts", {40, 50}},
                                  {"_cupcakePrefab", "templates/test/Cupcake.json"}}}}});
        return Json{{"objects", objects}};
    }
    void Load(const Json& house) {
        auto scene = scenes().LoadSceneFromJson("House", house, "scenes/House.json");
        ASSERT_TRUE(scene.ok()) << scene.error();
        scenes().SetActiveScene(*scene);
    }
    Room* RoomById(const std::string& id) {
        for (auto& r : RoomNetwork::rooms())
            if (r && r->id() == id) return r.get();
        return nullptr;
    }
    // Which room's searchable holds content of this template name, per room.
    std::map<std::string, int> Holding(const std::string& templateName) {
        // A room gets a key only when a match is counted, so count(), size() and empty() on the
        // result tell which rooms hold the template. The null check keeps empty searchables from
        // ever matching.
        std::map<std::string, int> count;
        for (auto& r : RoomNetwork::rooms())
            for (auto& s : r->searchables())
                if (s->spawnPrefab() && s->spawnPrefab() == T(templateName)) ++count[r->id()];
        return count;
    }

    DifficultyModeData* mode = nullptr;
    ChapterData* chapter = nullptr;
};

// With slots 0, 1 and 3 filled, slot 2 is the one right answer whatever the random start. A start
// at 3 has to go on to 0, 1 and then 2.
TEST_F(LevelTest, PlacementWrapsFromTheRandomStartToTheFirstEmptySearchable) {
    Load(House(Json::object(), Json::object(), false));
    Room* study = RoomById("1_Study");
    ASSERT_NE(study, nullptr);
    const auto& list = study->searchables();
    list[0]->SetSpawnPrefab(T("Note"));
    list[1]->SetSpawnPrefab(T("Note"));
    list[3]->SetSpawnPrefab(T("Note"));
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        engine::Random::InitState(seed);
        // The round before put a cupcake here, so the slot is cleared for each attempt. After the
        // last round it stays filled, which makes the room full for the check that follows.
        list[2]->SetSpawnPrefab(nullptr);
        EXPECT_EQ(LevelLayout::PlaceInRoom(study, T("Cupcake")), list[2].get()) << "seed " << seed;
    }
    EXPECT_EQ(LevelLayout::PlaceInRoom(study, T("Cupcake")), nullptr);  // all full
    EXPECT_EQ(LevelLayout::PlaceInRoom(RoomById("1_Kitchen"), T("Cupcake")), nullptr);
}

// Of the five rooms the Foyer is barred and the Kitchen has nowhere to put things, which leaves
// Hall, Den and Study for exactly three story objects.
TEST_F(LevelTest, StoryAndScareObjectsSkipTheFoyerAndComeOnePerRoom) {
    const Json story = {
        {"storyObjectCount", 3},
        {"storyObjects",
         {"templates/test/Story_A.json", "templates/test/Story_B.json", "templates/test/Story_C.json"}},
        {"randomScareObjects", {"templates/test/Scare_A.json", "templates/test/Scare_B.json"}}};
    // SpawnItems fills searchables and uses up the story list, so engine, fixture and house are
    // built anew for each seed.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Boot(quarb_test::TestConfig(true));
        SetUp();
        engine::Random::InitState(seed);
        Load(House(story, story, false));
        auto* layout = engine::GameObject::Find("layout_a")->GetComponent<LevelLayout>();
        layout->SpawnItems();
        std::map<std::string, int> stories, scares;
        // Counts are summed over the templates, so Story_A and Story_C in one room would show as 2
        // and fail the check for one per room.
        for (const char* s : {"Story_A", "Story_B", "Story_C"})
            for (auto& [room, n] : Holding(s))
                stories[room] += n;
        for (const char* s : {"Scare_A", "Scare_B"})
            for (auto& [room, n] : Holding(s))
                scares[room] += n;
        EXPECT_EQ(stories.count("1_Foyer"), 0u);
        EXPECT_EQ(scares.count("1_Foyer"), 0u);
        EXPECT_EQ(stories.size(), 3u) << "three eligible rooms, one each";
        for (auto& [room, n] : stories)
            EXPECT_EQ(n, 1) << room;
        for (auto& [room, n] : scares)
            EXPECT_EQ(n, 1) << room;
        EXPECT_TRUE(layout->storyObjects.empty());  // each drawn template leaves the list
    }
}

// PlaceCupcakes rolls the amount itself, so the test reads it back from the searchables and
// compares it with the log. Seeds are tried until three different amounts have turned up or forty
// runs have passed.
TEST_F(LevelTest, TheCupcakeLineCountsAndPlacesWhatItRolled) {
    std::set<int> seen;
    for (uint32_t seed = 1; seed <= 40 && seen.size() < 3; ++seed) {
        Boot(quarb_test::TestConfig(true));
        SetUp();
        // Has to follow SetUp, which puts a new mode with a maximum of 4 in place.
        mode->maximumCupcakesAvailable = 2;
        Load(House(Json::object(), Json::object(), false));
        // The level is added by hand and no frame runs, so collecting and placing happen just when
        // they are called here.
        auto* level = engine::GameObject::Create("Level")->AddComponent<Level>();
        level->_cupcakePrefab = T("Cupcake");
        engine::Random::InitState(seed);
        level->CollectSearchables();
        // Capture covers PlaceCupcakes alone, so the expected line cannot come from an earlier
        // step.
        engine::Log::StartCapture();
        level->PlaceCupcakes();
        int placed = 0;
        for (auto& [room, n] : Holding("Cupcake"))
            placed += n;
        const std::string expected =
            "Placing " + std::to_string(placed) + (placed == 1 ? " cupcake" : " cupcakes");
        EXPECT_EQ(engine::Log::CapturedCount(expected), 1) << expected;
        engine::Log::StopCapture();
        seen.insert(placed);
    }
    // Both ends belong to the roll: no cupcake at all and the full maximum must each turn up, and
    // nothing above it.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
}

// Two searchables are ruled out in different ways: one already holds a note, the other is empty
// but flagged against such content.
TEST_F(LevelTest, CoinsGoOnlyToEmptyEligibleSearchablesUpToTheTarget) {
    Load(House(Json::object(), Json::object(), false));
    auto* level = engine::GameObject::Create("Level")->AddComponent<Level>();
    level->CollectSearchables();
    const auto& all = level->allSearchables();
    // The sum of the counts in kRooms: 2 + 3 + 3 + 0 + 4.
    ASSERT_EQ(all.size(), 12u);
    auto* full = all[0].get();
    auto* barred = all[1].get();
    full->SetSpawnPrefab(T("Note"));
    barred->_canSpawnNonModuleObjects = false;
    engine::Random::InitState(7);
    level->PlaceCoins();
    EXPECT_EQ(full->coins(), 0);
    EXPECT_EQ(barred->coins(), 0);
    int total = 0;
    for (auto& s : all)
        total += s->coins();
    // Without a lower limit the test would also pass if no coins were placed.
    EXPECT_GT(total, 0);
    EXPECT_LE(total, 60 + 8);  // the last amount may overshoot the target
}

// layout_b goes first, while the connection is still unbound; after layout_a, the null check could
// no longer show that its door was refused.
TEST_F(LevelTest, DoorsBindOnlyWithinHalfAMetreOfTheirConnection) {
    Load(House(Json::object(), Json::object(), false));
    auto* c = RoomNetwork::connections().front().get();
    Level::BindDoors(engine::GameObject::Find("layout_b")->GetComponent<LevelLayout>());
    EXPECT_EQ(c->doorInteractable.get(), nullptr);  // 0.5 m away
    Level::BindDoors(engine::GameObject::Find("layout_a")->GetComponent<LevelLayout>());
    EXPECT_EQ(c->doorInteractable.get(),
              engine::GameObject::Find("layout_a_Door")->GetComponent<Interactable_Door>());
}

// The same layout is spawned twice, first in a barred chapter and then with no chapter set, so the
// chapter is what makes the difference.
TEST_F(LevelTest, NoFamilyMembersInTheNoSlimeChapters) {
    const Json slimes = {{"slimes", {{{"familyMember", "assets/test/member.json"}, {"rooms", {101}}}}},
                         {"_noSlimeChapters", {"assets/chapters/gamemode_presents.json"}}};
    Load(House(slimes, slimes, false));
    auto* layout = engine::GameObject::Find("layout_a")->GetComponent<LevelLayout>();
    SaveInfo::SetCurrentChapter(chapter);
    layout->SpawnItems();
    EXPECT_TRUE(Holding("Member").empty());
    SaveInfo::SetCurrentChapter(nullptr);
    layout->SpawnItems();
    // A room missing from the map reads as 0 through operator[], so an unplaced member fails as 0
    // against 1.
    EXPECT_EQ(Holding("Member")["1_Hall"], 1);
    // The house configures no other content, so a filled searchable in the Hall is the member's
    // and must carry its highlight.
    for (auto& s : RoomById("1_Hall")->searchables()) {
        if (s->spawnPrefab()) {
            EXPECT_NE(s->slimeHighlight(), nullptr);
        }
    }
}

// The tool entry has a room but no module, and the hint has a template but an empty room list.
// SpawnItems must report each by list name and index, and still return.
TEST_F(LevelTest, BadPairsAreLoggedAndSkipped) {
    const Json bad = {{"tools", {{{"rooms", {101}}}}},
                      {"hints", {{{"hintPrefab", "templates/test/Note.json"}, {"rooms", Json::array()}}}}};
    Load(House(bad, bad, false));
    engine::Log::StartCapture();
    engine::GameObject::Find("layout_a")->GetComponent<LevelLayout>()->SpawnItems();
    EXPECT_TRUE(engine::Log::CapturedContains("tools[0]: no module or no pickup template; skipped"));
    EXPECT_TRUE(engine::Log::CapturedContains("hints[0]: no rooms; not placed"));
    engine::Log::StopCapture();
}

TEST_F(LevelTest, TheSetUpKeepsOneLayoutAndHandsOverToTheCinematicState) {
    Load(House(Json::object(), Json::object()));
    // Seeding just before the frame makes the choice of layout repeatable; the checks accept
    // either one.
    engine::Random::InitState(3);
    Frames(1);  // the level's first run
    auto* level = Level::current();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->currentLayout(), nullptr);
    const bool keptA = level->currentLayout()->id() == "layout_a";
    EXPECT_TRUE(engine::GameObject::Find(keptA ? "layout_b" : "layout_a") == nullptr);
    EXPECT_EQ(level->allSearchables().size(), 12u);
    EXPECT_EQ(GameState::gameState, GameState::State::Gameplay);
    EXPECT_EQ(GameState::gameplaySubstate, GameState::GameplaySubstate::Cinematic);  // no player here
}

TEST_F(LevelTest, WithoutLayoutsTheLevelSaysSoAndKeepsNone) {
    // The Level that House can add lists both layouts, so one with an empty list is appended here
    // instead.
    Json house = House(Json::object(), Json::object(), false);
    house["objects"].push_back({{"id", 60},
                                {"name", "Level"},
                                {"components", {{{"type", "Level"}, {"_levelLayouts", Json::array()}}}}});
    // Started before Load, so the message is caught whether it is written during loading or in the
    // first frame.
    engine::Log::StartCapture();
    Load(house);
    Frames(1);
    EXPECT_TRUE(engine::Log::CapturedContains("Level: _levelLayouts: none"));
    engine::Log::StopCapture();
    ASSERT_NE(Level::current(), nullptr);
    EXPECT_EQ(Level::current()->currentLayout(), nullptr);
}

TEST_F(LevelTest, ASearchableListedByTwoRoomsIsCountedOnce) {
    Load(House(Json::object(), Json::object(), false));
    // The Den now repeats the Hall's first searchable, which gives thirteen entries for twelve
    // objects. The repeat must be logged and left out of the count.
    RoomById("1_Den")->_searchables.push_back(RoomById("1_Hall")->searchables().front());
    auto* level = engine::GameObject::Create("Level")->AddComponent<Level>();
    engine::Log::StartCapture();
    level->CollectSearchables();
    EXPECT_TRUE(engine::Log::CapturedContains("is listed by more than one room"));
    engine::Log::StopCapture();
    EXPECT_EQ(level->allSearchables().size(), 12u);
}

}  // namespace
