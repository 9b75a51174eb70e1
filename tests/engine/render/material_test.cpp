/*
 * Follows a material from JSON to its use on renderers. Load goes through the asset database and
 * returns one shared object per path, while Read returns a separate copy that the database does
 * not hold. A renderer starts with the shared material and switches to its own instance on the
 * first call to material(). The scene tests feed whole JSON documents to the scene manager, so
 * they also cover how a component's field names a material, and how a bad one makes the load fail.
 */
#include "engine/render/material.h"

#include <gtest/gtest.h>

#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "render_test_util.h"

namespace engine {
namespace {

class MaterialTest : public ::testing::Test {
  protected:
    // Each test gets a new engine. The Read test relies on this: it expects the crate to be absent
    // from the engine's asset database, which an earlier Load through the same engine would break.
    std::unique_ptr<Engine> engine_ = test::MakeEngine();
};

TEST_F(MaterialTest, LoadsFromDataOnceAndShares) {
    auto a = Material::Load("materials/Crate.json");
    ASSERT_TRUE(a.ok()) << a.error();
    auto b = Material::Load("materials/Crate.json");
    ASSERT_TRUE(b.ok());
    // Compares pointers: the second Load must return the very same object, so a change made
    // through one holder shows for the other.
    EXPECT_EQ(*a, *b);
    EXPECT_EQ((*a)->shader(), "Standard");
    EXPECT_FLOAT_EQ((*a)->GetFloat("_Glossiness"), 0.3f);
}

TEST_F(MaterialTest, ReadGivesAnUnsharedCopyWithItsIlluminationFlags) {
    auto read = Material::Read("materials/Crate.json");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ((*read)->name(), "Crate");
    EXPECT_EQ(engine_->assets().Find("materials/Crate.json"), nullptr) << "not kept by the database";
    (*read)->setGlobalIlluminationFlags(MaterialGlobalIlluminationFlags::BakedEmissive);
    EXPECT_EQ((*read)->Clone()->globalIlluminationFlags(), MaterialGlobalIlluminationFlags::BakedEmissive);
    Json stored = ToJsonRecord(**read);
    // The flags are stored as a number, and BakedEmissive is 2. Changing the enum's values would
    // change the meaning of stored data.
    EXPECT_EQ(stored["globalIlluminationFlags"], 2);
    EXPECT_FALSE(Material::Read("materials/NoSuch.json").ok());
}

TEST_F(MaterialTest, InstanceIsTakenOnFirstUseAndLeavesTheSharedOneAlone) {
    Material* shared = *Material::Load("materials/MachineGlow.json");
    auto* r1 = GameObject::Create("Lamp 1")->AddComponent<MeshRenderer>();
    auto* r2 = GameObject::Create("Lamp 2")->AddComponent<MeshRenderer>();
    r1->setSharedMaterial(shared);
    r2->setSharedMaterial(shared);
    EXPECT_EQ(r1->sharedMaterial(), shared);
    EXPECT_FALSE(r1->hasMaterialInstance());

    // This first call makes the instance. From then on sharedMaterial() returns it too, so the
    // original can no longer be reached through this renderer; the test keeps its own pointer to
    // compare with.
    Material* own = r1->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(r1->material(), own);
    EXPECT_EQ(r1->sharedMaterial(), own);
    own->SetColor("_EmissionColor", {1, 0, 0, 1});
    EXPECT_EQ(own->GetColor("_EmissionColor"), glm::vec4(1, 0, 0, 1));
    EXPECT_NE(shared->GetColor("_EmissionColor"), glm::vec4(1, 0, 0, 1));
    // The second renderer never asked for an instance, so it still uses the shared material and
    // does not see the new emission colour.
    EXPECT_EQ(r2->sharedMaterial(), shared);
}

TEST_F(MaterialTest, TheCullModeIsReadFromDataAndCopiedToInstances) {
    auto outline = Material::Load("materials/Outline.json");
    ASSERT_TRUE(outline.ok()) << outline.error();
    EXPECT_EQ((*outline)->cullMode(), CullMode::Front);
    EXPECT_EQ((*outline)->Clone()->cullMode(), CullMode::Front);
    EXPECT_EQ((*Material::Load("materials/Crate.json"))->cullMode(), CullMode::Back);
    // An unknown cull mode is an error that names the field, not a silent fall back to Back.
    auto slot = MaterialSlot::FromJson(Json::parse(R"({"shader": "Unlit", "cull": "Sideways"})"));
    ASSERT_FALSE(slot.ok());
    EXPECT_NE(slot.error().find("cull"), std::string::npos) << slot.error();
}

TEST_F(MaterialTest, UnsetPropertiesHaveSaneDefaults) {
    Material m;
    // Defaults depend on the property name: the base colour is white, so it leaves a texture
    // unchanged when multiplied, and emission is black with alpha 1.
    EXPECT_EQ(m.GetColor("_Color"), glm::vec4(1.0f));
    EXPECT_EQ(m.GetColor("_EmissionColor"), glm::vec4(0, 0, 0, 1));
    EXPECT_EQ(m.GetFloat("_Anything"), 0.0f);
    EXPECT_EQ(m.GetTexture("_MainTex"), nullptr);
}

TEST_F(MaterialTest, CopyPropertiesTakesEverythingButTheShader) {
    Material a("Slime"), b("Standard");
    a.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1});
    a.SetFloat("_Glossiness", 0.9f);
    // The target keeps its own shader while colours and floats are overwritten.
    b.CopyPropertiesFromMaterial(a);
    EXPECT_EQ(b.shader(), "Standard");
    EXPECT_EQ(b.color(), glm::vec4(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(b.GetFloat("_Glossiness"), 0.9f);
}

TEST_F(MaterialTest, SceneFieldsReadPathsAndInlineMaterials) {
    // Object A names its material by path, B writes it inline. The colour "#ff0000" has no alpha
    // digits and reads as (1, 0, 0, 1).
    auto doc = Json::parse(R"({"objects": [
        {"id": 1, "name": "A", "components": [{"type": "MeshFilter", "id": 2, "mesh": "capsule"},
            {"type": "MeshRenderer", "id": 3, "material": "materials/Crate.json", "lightmapIndex": 1,
             "lightmapScaleOffset": [0.5, 0.5, 0.25, 0]}]},
        {"id": 4, "name": "B", "components": [{"type": "MeshFilter", "id": 5, "mesh": "quad"},
            {"type": "MeshRenderer", "id": 6, "material": {"shader": "Unlit", "colors": {"_Color": "#ff0000"}}}]}
    ]})");
    auto scene = engine_->scenes().LoadSceneFromJson("Inline", doc, "inline.json");
    ASSERT_TRUE(scene.ok()) << scene.error();
    auto* a = GameObject::Find("A")->GetComponent<MeshRenderer>();
    auto* b = GameObject::Find("B")->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->sharedMaterial()->name(), "Crate");
    EXPECT_EQ(a->lightmapIndex, 1);
    EXPECT_EQ(a->lightmapScaleOffset, glm::vec4(0.5f, 0.5f, 0.25f, 0.0f));
    EXPECT_EQ(a->filter()->mesh()->name, "Capsule");
    EXPECT_EQ(b->sharedMaterial()->shader(), "Unlit");
    EXPECT_EQ(b->sharedMaterial()->color(), glm::vec4(1, 0, 0, 1));
}

// The json is a single component, which the test wraps in a one-object scene; the message is a
// fragment that the load error must contain.
struct BadMaterialCase {
    const char* json;
    const char* message;
};

class BadMaterialTest : public MaterialTest, public ::testing::WithParamInterface<BadMaterialCase> {};

TEST_P(BadMaterialTest, FailsTheLoadWithThePath) {
    auto doc = Json::parse(std::string(R"({"objects": [{"id": 1, "name": "A", "components": [)") +
                           GetParam().json + "]}]}");
    auto scene = engine_->scenes().LoadSceneFromJson("Bad", doc, "bad.json");
    ASSERT_FALSE(scene.ok());
    EXPECT_NE(scene.error().find(GetParam().message), std::string::npos) << scene.error();
}

// The cases cover a missing material file, a misspelt key, an unknown mesh name and a texture that
// cannot be loaded. In each, the error has to repeat the offending text so that the data's author
// can find it.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterialTest,
    ::testing::Values(
        BadMaterialCase{R"({"type": "MeshRenderer", "id": 2, "material": "materials/Nope.json"})",
                        "Nope.json"},
        BadMaterialCase{R"({"type": "MeshRenderer", "id": 2, "material": {"shadr": "Standard"}})", "shadr"},
        BadMaterialCase{R"({"type": "MeshFilter", "id": 2, "mesh": "teapot"})", "unknown mesh \"teapot\""},
        BadMaterialCase{
            R"({"type": "MeshRenderer", "id": 2, "material": {"textures": {"_MainTex": "x.png"}}})",
            "x.png"}));

}  // namespace
}  // namespace engine
