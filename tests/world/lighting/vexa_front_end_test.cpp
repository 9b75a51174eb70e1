// The lighting-scenario loader over small fixture scenarios: what each entry changes, and how a
// bad file, entry, name or probe list is reported and leaves the rest alone.
#include "world/lighting/vexa_front_end.h"

#include <gtest/gtest.h>

#include "engine/render/lightmap_settings.h"
#include "world/lighting/lighting_fixture.h"

namespace {

using engine::Json;
using engine::LightmapSettings;
using engine::Log;

// Loads scenario folders through the front end and compares the fixture's objects and the global
// lightmaps and probes with what the JSON entries ask for. The tests either load the ready
// "Fixture" folder or have WriteScenario edit a scenario's JSON into a folder of its own and load
// that. Results are read from scene objects such as wall, lamp and glass, and from the captured
// log, where a completed load ends in one summary line. Bad entries are expected to cost only
// themselves, while an unusable file must stop the load before anything changes.
class VexaFrontEndTest : public quarb_test::LightingSceneTest {};

TEST_F(VexaFrontEndTest, TheFixtureScenarioIsAppliedEntryByEntry) {
    vexa->Load("Fixture");
    const auto& maps = LightmapSettings::lightmaps();
    // The size is asserted, not just expected, because the lines below index both slots.
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(LightmapSettings::lightmapsMode(), engine::LightmapsMode::CombinedDirectional);
    ASSERT_TRUE(maps[0].lightmapColor);
    // The two maps are told apart by channel: slot 0 is checked for 200 in red and slot 1 for 200
    // in green, so swapped slots would fail.
    EXPECT_EQ(maps[0].lightmapColor->image().At(0, 0).x, 200);
    EXPECT_TRUE(maps[0].lightmapDir);
    EXPECT_TRUE(maps[0].shadowMask);
    // The direction list is shorter and the second shadow mask is null: no maps for slot 1.
    EXPECT_EQ(maps[1].lightmapColor->image().At(0, 0).y, 200);
    EXPECT_FALSE(maps[1].lightmapDir);
    EXPECT_FALSE(maps[1].shadowMask);

    // The wall takes both the slot and the scale and offset from its entry, unlike the batched
    // renderer below, whose scale and offset stay as they were.
    EXPECT_EQ(wall->lightmapIndex, 1);
    EXPECT_EQ(wall->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.25f, 0.0f));
    // A static batch takes the new slot but keeps the layout baked into its mesh.
    ASSERT_TRUE(batched->isPartOfStaticBatch());
    EXPECT_EQ(batched->lightmapIndex, 0);
    EXPECT_EQ(batched->lightmapScaleOffset, glm::vec4(0.25f, 0.25f, 0.0f, 0.0f));

    EXPECT_FALSE(lamp->enabled());
    EXPECT_FLOAT_EQ(lamp->intensity, 2.5f);
    EXPECT_FLOAT_EQ(lamp->range, 7.0f);
    EXPECT_EQ(lamp->shadows, engine::LightShadows::Soft);
    EXPECT_FLOAT_EQ(lamp->shadowStrength, 0.5f);
    EXPECT_EQ(lamp->color, glm::vec4(1.0f, 0.5f, 0.25f, 1.0f));
    EXPECT_FALSE(toggled->activeSelf());

    // Materials by name: "Glass.001" keeps its dot; names matching nothing are left alone.
    EXPECT_EQ(glass->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
    // Besides the colour, the material's emission flags and shader name come from its file, so all
    // three are checked.
    EXPECT_EQ(glass->globalIlluminationFlags(), engine::MaterialGlobalIlluminationFlags::BakedEmissive);
    EXPECT_EQ(glass->shader(), "Unlit");
    // The shade keeps its black colour. The summary below counts one material applied and one
    // skipped, the skipped one being a name that no held material answers to.
    EXPECT_EQ(shade->color(), glm::vec4(0, 0, 0, 1));
    EXPECT_FALSE(Log::CapturedContains("Unknown"));

    // Coefficients 0..8 are red, 9..17 green, 18..26 blue.
    const auto& baked = engine::LightProbes::Get().bakedProbes();
    ASSERT_EQ(baked.size(), 2u);
    // The fixture's coefficients equal their flat position, which is channel * 9 + coefficient.
    // Row 1, column 0 is therefore 9, and row 2, column 8 is 2 * 9 + 8 = 26.
    EXPECT_EQ(baked[0](0, 0), 0.0f);
    EXPECT_EQ(baked[0](0, 8), 8.0f);
    EXPECT_EQ(baked[0](1, 0), 9.0f);
    EXPECT_EQ(baked[0](2, 8), 26.0f);

    // The summary has applied and skipped counts per list, so an entry dropped without a report
    // still shows up here. Flares are counted but not applied.
    EXPECT_TRUE(Log::CapturedContains(
        "Vexa_FrontEnd: lighting scenario \"Fixture\" applied: 2 lightmaps; gameObjectInfos 1 applied, 0 "
        "skipped; "
        "terrainInfos 0 applied, 0 skipped; rendererInfos 2 applied, 0 skipped; lightInfos 1 applied, 0 "
        "skipped; "
        "materials 1 applied, 1 skipped; lightProbes 2 applied, 0 skipped; flareInfos 1 not applied"));
}

TEST_F(VexaFrontEndTest, NonDirectionalModeIgnoresDirectionAndShadowMaps) {
    // The same slot 0 gets a direction map and a shadow mask in the combined mode, so their
    // absence here comes from the mode and not from missing files.
    WriteScenario("Mode0", [](Json& j) { j["lightmapsMode"] = 0; });
    vexa->Load("Mode0");
    ASSERT_EQ(LightmapSettings::lightmaps().size(), 2u);
    EXPECT_EQ(LightmapSettings::lightmapsMode(), engine::LightmapsMode::NonDirectional);
    EXPECT_TRUE(LightmapSettings::lightmaps()[0].lightmapColor);
    EXPECT_FALSE(LightmapSettings::lightmaps()[0].lightmapDir);
    EXPECT_FALSE(LightmapSettings::lightmaps()[0].shadowMask);
}

// One bad entry or name per row: the verbose report names it, every other entry still applies.
TEST_F(VexaFrontEndTest, ABadEntryIsSkippedAloneWithAVerboseReport) {
    struct Case {
        const char* what;
        // Edits the scenario's JSON before it is written, so a row states just its one fault.
        std::function<void(Json&)> change;
        const char* report;
    };
    const Case cases[] = {
        {"an id nobody holds",
         [](Json& j) {
             j["rendererInfos"].push_back({{"uniqueId", "ghost"}, {"lightmapIndex", 0}});
         },
         "The globla list of unique IDs did not contain: ghost"},
        {"an object without the addressed component",
         [](Json& j) {
             // This id is registered, so the lookup succeeds and the report must come from the
             // missing component. The row above covers the lookup itself failing.
             j["rendererInfos"].push_back({{"uniqueId", "noRenderer"}, {"lightmapIndex", 0}});
         },
         "The MeshRenderer for unique ID: noRenderer was null."},
        {"a light without its receiver",
         [](Json& j) {
             j["lightInfos"].push_back({{"uniqueId", "bareLight"}, {"enabled", false}});
         },
         "Error while applying custom function for: LightModel[] - Was an object removed without updating "
         "JSON "
         "file?\nthe object \"bareLight\" has no Vexa_Light"},
        {"a terrain (this build has none)",
         [](Json& j) {
             // The wall's id is valid, which again puts the failure at the component and not at
             // the id.
             j["terrainInfos"].push_back({{"uniqueId", "wall"}, {"lightmapIndex", 0}});
         },
         "The Terrain for unique ID: wall was null."},
        {"an entry of the wrong type", [](Json& j) { j["rendererInfos"][1]["lightmapIndex"] = "zero"; },
         "Skipped rendererInfos[1]:"},
        {"probe coefficients that are not 27 numbers",
         [](Json& j) {
             // Three numbers instead of 27. The number of probes still matches the scene, so this
             // is a fault of one entry and not the count mismatch that rejects the whole list.
             j["lightProbes"][1]["coefficients"] = Json::array({1, 2, 3});
         },
         "Skipped lightProbes[1]:"},
        {"a missing texture", [](Json& j) { j["lightmaps"][1] = "NoSuchMap"; }, "the map stays empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All rows overwrite the same folder, so each load has to read the file afresh.
        WriteScenario("Row", c.change);
        // Clearing the capture keeps a report from an earlier row from satisfying this one.
        Log::ClearCapture();
        // The wall and the lamp are set to values the scenario does not give them. Finding 1 and
        // disabled afterwards proves that this load applied their entries despite the bad one.
        wall->lightmapIndex = -1;
        lamp->setEnabled(true);
        vexa->Load("Row");
        EXPECT_TRUE(Log::CapturedContains(c.report));
        EXPECT_EQ(wall->lightmapIndex, 1);
        EXPECT_FALSE(lamp->enabled());
        EXPECT_EQ(LightmapSettings::lightmaps().size(), 2u);
    }
    // The last row's missing texture left its slot without a map.
    EXPECT_FALSE(LightmapSettings::lightmaps()[1].lightmapColor);
}

TEST_F(VexaFrontEndTest, AMaterialWhoseFileIsMissingIsSkippedWithAVerboseReport) {
    auto* held = vexa->GetComponent<Vexa_Components::Vexa_Material>();
    // The material has to be held by the scene first. An unheld name would be passed over as
    // matching nothing, and its missing file would not be looked for.
    held->materials.push_back({MaterialNamed("Curtain")});
    // The missing one comes first, so the glass changing colour shows that the loop carries on
    // after a skip.
    WriteScenario("Row", [](Json& j) { j["materials"] = Json::array({"Curtain", "Glass.001"}); });
    vexa->Load("Row");
    EXPECT_TRUE(Log::CapturedContains("the material \"Curtain\" is skipped"));
    EXPECT_EQ(glass->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(VexaFrontEndTest, NamesThatLeaveTheScenarioFolderAreRefused) {
    // One bad name goes into each list whose entries turn into file paths. The good material after
    // the first shows that the refusal is limited to its own entry.
    WriteScenario("Row", [](Json& j) {
        j["materials"] = Json::array({"../Shade", "Glass.001"});
        j["lightmaps"][0] = "../Fixture/Lightmap-0";
    });
    // Quiet mode is on to show that refusals are reported whatever the verbosity, unlike ordinary
    // skipped entries.
    vexa->m_isVerbose = false;
    vexa->Load("Row");
    EXPECT_TRUE(Log::CapturedContains(
        "Vexa_FrontEnd: the material name \"../Shade\" leaves the scenario folder; it is refused"));
    EXPECT_TRUE(
        Log::CapturedContains("Vexa_FrontEnd: the texture name \"../Fixture/Lightmap-0\" leaves the scenario "
                              "folder; it is refused"));
    EXPECT_EQ(shade->color(), glm::vec4(0, 0, 0, 1));
    // The refused texture keeps its place in the list with an empty map, so the slots after it do
    // not shift.
    EXPECT_FALSE(LightmapSettings::lightmaps()[0].lightmapColor);
    EXPECT_EQ(glass->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST_F(VexaFrontEndTest, AProbeCountMismatchIsAlwaysReportedAndKeepsTheProbes) {
    vexa->Load("Fixture");
    // Plain auto makes a copy, so the later comparison is between old and new contents and not of
    // the list with itself.
    auto before = engine::LightProbes::Get().bakedProbes();
    // One entry is left for two baked probes. Entries match probes by position, so a wrong count
    // rejects the list as a whole: the remaining entry is counted as skipped, giving 0 applied and
    // 1 skipped.
    WriteScenario("Row", [](Json& j) { j["lightProbes"].erase(1); });
    vexa->m_isVerbose = false;
    vexa->Load("Row");
    EXPECT_EQ(Log::CapturedCount("Error when trying to load lightprobes for scenario - Did you bake lighting "
                                 "before building the game?"),
              1);
    EXPECT_EQ(engine::LightProbes::Get().bakedProbes(), before);
    EXPECT_TRUE(Log::CapturedContains("lightProbes 0 applied, 1 skipped"));
}

TEST_F(VexaFrontEndTest, QuietLoadsReportOnlyTheSummary) {
    // The two fixture renderers still apply and the unknown id makes the one skip. In quiet mode
    // that count is the sole trace of it.
    WriteScenario("Row", [](Json& j) { j["rendererInfos"].push_back({{"uniqueId", "ghost"}}); });
    vexa->m_isVerbose = false;
    vexa->Load("Row");
    EXPECT_FALSE(Log::CapturedContains("ghost"));
    EXPECT_TRUE(Log::CapturedContains("rendererInfos 2 applied, 1 skipped"));
}

// A file that cannot be used is one error naming it, and the scene keeps all of its lighting.
TEST_F(VexaFrontEndTest, AnUnusableFileChangesNothing) {
    struct Case {
        const char* what;
        const char* folder;
        const char* text;  // null: no file at all
        const char* error;
    };
    const Case cases[] = {
        {"not JSON", "Broken", "{ \"lightmaps\": [", "lighting/Broken/mapconfig.txt: not a JSON text"},
        {"no lightmaps", "NoMaps", "{\"uid\": \"x\", \"rendererInfos\": []}",
         "lighting/NoMaps/mapconfig.txt: has no \"lightmaps\" array"},
        {"not an object", "List", "[1, 2]", "lighting/List/mapconfig.txt: expected a JSON object"},
        {"missing", "Missing", nullptr, "lighting/Missing/mapconfig"},
        {"outside the data", "../Elsewhere", nullptr, "leaves the data directory"},
    };
    // A good load comes first so that there are two lightmaps and two probes to lose. Without it,
    // an emptied scene could not be told from an untouched one.
    vexa->Load("Fixture");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows with null text write nothing, which covers both the absent folder and the path
        // outside the data directory.
        if (c.text) WriteText(c.folder, c.text);
        // 7 and enabled differ from what the fixture scenario sets, so a load that applied even
        // part of its entries would show.
        wall->lightmapIndex = 7;
        lamp->setEnabled(true);
        Log::ClearCapture();
        EXPECT_FALSE(vexa->Load(c.folder));
        // The summary of a completed load starts with the same prefix, so a count of one also
        // proves that no summary followed the error.
        EXPECT_EQ(Log::CapturedCount("Vexa_FrontEnd:"), 1);
        EXPECT_TRUE(Log::CapturedContains(c.error));
        EXPECT_EQ(LightmapSettings::lightmaps().size(), 2u);
        EXPECT_EQ(wall->lightmapIndex, 7);
        EXPECT_TRUE(lamp->enabled());
        EXPECT_EQ(engine::LightProbes::Get().bakedProbes().size(), 2u);
    }
}

TEST_F(VexaFrontEndTest, OnlyAKnownExtensionIsTakenOffAResourceName) {
    vexa->setResourceFolder("F");
    EXPECT_EQ(vexa->GetJsonResourcePath("mapconfig.txt"), "F/mapconfig");
    // ".001" is part of the material's name, as in "Glass.001". Cutting at the last dot would turn
    // it into "Glass" and look for the wrong file.
    EXPECT_EQ(vexa->GetJsonResourcePath("Glass.001"), "F/Glass.001");
    // Just the final known extension goes: ".json" is removed and the ".001" before it stays.
    EXPECT_EQ(vexa->GetJsonResourcePath("Glass.001.json"), "F/Glass.001");
    EXPECT_EQ(vexa->GetJsonResourcePath("Lightmap-0_comp_light.png"), "F/Lightmap-0_comp_light");
    EXPECT_EQ(vexa->GetJsonResourcePath("noext"), "F/noext");
}

}  // namespace
