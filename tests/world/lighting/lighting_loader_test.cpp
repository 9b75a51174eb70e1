// Chapter lighting: the loader applies the chosen set-up a few frames into the scene, chapter-only
// objects show in their set-ups alone, and a scenario folder can be loaded on creation.
#include "world/lighting/lighting_loader.h"

#include <gtest/gtest.h>

#include "engine/render/lightmap_settings.h"
#include "engine/render/render_settings.h"
#include "engine/render/shader.h"
#include "world/lighting/change_lighting_on_enable.h"
#include "world/lighting/lighting_fixture.h"
#include "world/lighting/lighting_setup_object.h"

namespace {

using engine::RenderSettings;

// Runs loader and listener components over the shared fixture scene and reads the results back
// from the engine's global render state: ambient and fog, shader globals, lightmaps and probes. A
// test chooses a set-up through the static SetLightingSetup and steps frames, since the components
// pick the choice up while frames run. The loader hands the set-up's folder name to the scene's
// vexa front end, whose resourceFolder shows whether a scenario was asked for.
// ChangeLightingOnEnable needs no chosen set-up and reaches the same front end as soon as its
// object is enabled.
class ChapterLightingTest : public quarb_test::LightingSceneTest {
  protected:
    // The colours and fog density are all different, so a swapped field or channel fails a
    // comparison. The asset database takes ownership and the returned pointer is borrowed. The
    // name becomes the asset path, which the loader's log line prints.
    LightingSetupData* Setup(const std::string& name, const std::string& folder, bool darken = false) {
        auto s = std::make_unique<LightingSetupData>();
        s->vexaName = folder;
        s->darkenEmission = darken;
        s->outlineColor = {0.1f, 0.2f, 0.3f, 1.0f};
        s->ambientColor = {0.3f, 0.2f, 0.1f, 1.0f};
        s->fogColor = {0.5f, 0.6f, 0.7f, 1.0f};
        s->fogDensity = 0.042f;
        return static_cast<LightingSetupData*>(
            eng().assets().Add(std::move(s), "assets/lighting/" + name + ".json"));
    }
    LightingLoader* AddLoader() {
        auto* loader = engine::GameObject::Create("Loader")->AddComponent<LightingLoader>();
        loader->_vexa = vexa;
        return loader;
    }
};

TEST_F(ChapterLightingTest, WithoutAChosenSetUpTheSceneKeepsItsLightingAndOnlyTheProbesAreRebuilt) {
    RenderSettings::setAmbientLight({0.01f, 0.02f, 0.03f, 1.0f});
    AddLoader();
    // This group comes after the loader and holds one position. The expected count of 3 is that
    // position plus two others in the scene, so it is reached only if the probes are gathered
    // again once the group exists.
    engine::GameObject::Create("LateProbes")->AddComponent<engine::LightProbeGroup>()->probePositions = {
        {9, 9, 9}};
    Frames(10);
    EXPECT_EQ(RenderSettings::ambientLight(), glm::vec4(0.01f, 0.02f, 0.03f, 1.0f));
    EXPECT_TRUE(engine::LightmapSettings::lightmaps().empty());
    EXPECT_EQ(engine::LightProbes::Get().count(), 3);
}

TEST_F(ChapterLightingTest, TheChosenSetUpIsAppliedAfterFourFrames) {
    struct Case {
        bool darkenEmission;
        float emissionValue;
    };
    for (Case c : {Case{true, 0.0f}, Case{false, 1.0f}}) {
        SCOPED_TRACE(c.darkenEmission);
        // Shader globals and lightmaps outlive a round, so both are cleared here. Otherwise the
        // second round could pass on values left by the first.
        engine::Shader::ResetGlobals();
        engine::LightmapSettings::setLightmaps({});
        LightingLoader::SetLightingSetup(
            Setup(c.darkenEmission ? "dark" : "lit", "Fixture", c.darkenEmission));
        auto* loader = AddLoader();
        // Three frames must leave the lightmaps empty and two more must fill them, which brackets
        // the four-frame delay from both sides.
        Frames(3);
        EXPECT_TRUE(engine::LightmapSettings::lightmaps().empty());
        Frames(2);
        EXPECT_EQ(engine::Shader::GetGlobalFloat("_EmissionValue"), c.emissionValue);
        EXPECT_EQ(engine::Shader::GetGlobalColor("_OutlineColor"), glm::vec4(0.1f, 0.2f, 0.3f, 1.0f));
        EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 2u);
        EXPECT_EQ(vexa->resourceFolder(), "Fixture");
        EXPECT_EQ(RenderSettings::ambientLight(), glm::vec4(0.3f, 0.2f, 0.1f, 1.0f));
        EXPECT_EQ(RenderSettings::fogColor(), glm::vec4(0.5f, 0.6f, 0.7f, 1.0f));
        EXPECT_FLOAT_EQ(RenderSettings::fogDensity(), 0.042f);
        // The old loader goes at once, so the next round's frames run with its own loader alone.
        engine::Object::DestroyImmediate(loader->gameObject());
    }
    EXPECT_TRUE(
        engine::Log::CapturedContains("LightingLoader: set-up \"assets/lighting/lit.json\": ambient (0.30, "
                                      "0.20, 0.10), fog (0.50, 0.60, 0.70) density 0.042"));
}

TEST_F(ChapterLightingTest, ASetUpWithoutAScenarioStillSetsItsAmbientAndFog) {
    LightingLoader::SetLightingSetup(Setup("unnamed", ""));
    // A marker value: if the loader passed on the empty folder name, this text would be
    // overwritten.
    vexa->setResourceFolder("Untouched");
    AddLoader();
    Frames(6);
    EXPECT_EQ(vexa->resourceFolder(), "Untouched");
    EXPECT_TRUE(engine::LightmapSettings::lightmaps().empty());
    EXPECT_EQ(RenderSettings::ambientLight(), glm::vec4(0.3f, 0.2f, 0.1f, 1.0f));
    EXPECT_TRUE(engine::Log::CapturedContains("names no scenario"));
}

TEST_F(ChapterLightingTest, ADecorationShowsOnlyInItsSetUps) {
    LightingSetupData* winter = Setup("winter", "Fixture");
    LightingSetupData* night = Setup("night", "Fixture");
    auto* holder = engine::GameObject::Create("Tree");
    auto* visual = engine::GameObject::Create("TreeVisual");
    visual->transform()->SetParent(holder->transform());
    auto* decoration = holder->AddComponent<LightingSetupObject>();
    decoration->_validSetups = {winter};
    // The switched object is a child, so the component's own object stays active and goes on
    // checking. That is what lets the decoration come back when winter is chosen again.
    decoration->_object = visual;

    struct Case {
        LightingSetupData* chosen;
        bool shown;
    };
    // Night comes both before and after winter, so the rows cover staying hidden, appearing and
    // being hidden again. No chosen set-up counts as no match.
    for (Case c : {Case{nullptr, false}, Case{night, false}, Case{winter, true}, Case{night, false}}) {
        LightingLoader::SetLightingSetup(c.chosen);
        Frames(1);
        EXPECT_EQ(visual->activeSelf(), c.shown) << (c.chosen ? c.chosen->path() : "none");
    }
}

TEST_F(ChapterLightingTest, ADecorationOnItsOwnObjectStaysOffOnceSwitchedOff) {
    LightingSetupData* winter = Setup("winter", "Fixture");
    LightingLoader::SetLightingSetup(winter);
    auto* self = engine::GameObject::Create("Garland");
    // With _object left unset the component switches its own object, and so stops its own updates
    // the first time it hides.
    self->AddComponent<LightingSetupObject>()->_validSetups = {winter};
    Frames(1);
    EXPECT_TRUE(self->activeSelf());
    LightingLoader::SetLightingSetup(Setup("night", "Fixture"));
    Frames(1);
    EXPECT_FALSE(self->activeSelf());
    LightingLoader::SetLightingSetup(winter);
    Frames(2);
    EXPECT_FALSE(self->activeSelf()) << "an inactive object checks no more";
}

TEST_F(ChapterLightingTest, ChangeLightingOnEnableLoadsItsFolderThroughTheSceneFrontEnd) {
    auto* go = engine::GameObject::Create("Switcher");
    // The object is inactive while the folder is filled in, so enabling it runs the handler with
    // the name already set. No frame is stepped afterwards: the load has to finish inside
    // SetActive.
    go->SetActive(false);
    go->AddComponent<ChangeLightingOnEnable>()->loadFloader = "Fixture";
    go->SetActive(true);
    EXPECT_EQ(vexa->resourceFolder(), "Fixture");
    EXPECT_EQ(engine::LightmapSettings::lightmaps().size(), 2u);
}

}  // namespace
