// Static batching without a GL context: which renderers merge, what the merged mesh holds, and
// how a batch follows its members when they change.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/occlusion_area.h"
#include "engine/render/occlusion_culling.h"
#include "engine/render/static_batcher.h"
#include "render_test_util.h"

namespace engine {
namespace {

// Builds boxes in a headless engine, merges them with a batcher and inspects the resulting
// batches. Box makes the objects, and Update refreshes the occlusion areas before handing them to
// the batcher, since batches are also split by area. The fixture drives its own culling and
// batcher objects, so batches change here when a test calls Update. Tests alter a renderer or an
// area between two updates and check the members, the merged geometry and the renderers' batch
// flags.
class StaticBatcherTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine_ = test::MakeEngine();
        crate_ = *Material::Load("materials/Crate.json");
        wallpaper_ = *Material::Load("materials/Wallpaper.json");
        // Render queue 3000 puts this material among the transparent ones, which must stay out of
        // the batches.
        glass_.setRenderQueue(3000);
    }

    MeshRenderer* Box(const std::string& name, glm::vec3 position, Material* m, bool isStatic = true) {
        auto* go = GameObject::Create(name);
        go->setStatic(isStatic);
        go->transform()->setPosition(position);
        // The uneven scale gives half extents of 1, 0.5 and 0.25, so a mix-up of axes shows in the
        // bounds and normals need normalising again after the transform.
        go->transform()->setLocalScale({2.0f, 1.0f, 0.5f});
        go->AddComponent<MeshFilter>()->setPrimitive(PrimitiveType::Cube);
        auto* r = go->AddComponent<MeshRenderer>();
        r->setSharedMaterial(m);
        return r;
    }
    void Update(bool areasChanged = false) {
        // Unlike ||, the |= calls Refresh even when the caller already passes true, so the areas
        // are up to date before the batcher reads them.
        areasChanged |= culling_.Refresh();
        batcher_.Update(culling_, areasChanged, nullptr);
    }
    const StaticBatch* BatchOf(const Material* m) const {
        // Returns the first match. Lightmaps and areas can split one material over several
        // batches, so this suits only tests where a material has a single batch.
        for (auto& b : batcher_.batches())
            if (b->material.get() == m) return b.get();
        return nullptr;
    }

    // Declared first and so destroyed last: the batcher, the culling and the glass material go
    // while the engine still exists.
    std::unique_ptr<Engine> engine_;
    Material* crate_ = nullptr;
    Material* wallpaper_ = nullptr;
    Material glass_;
    OcclusionCulling culling_;
    StaticBatcher batcher_;
};

TEST_F(StaticBatcherTest, StaticOpaqueMeshesMergeByMaterialInWorldSpace) {
    auto* a = Box("A", {0, 0, 0}, crate_);
    auto* b = Box("B", {10, 0, 0}, crate_);
    auto* c = Box("C", {0, 5, 0}, wallpaper_);
    auto* moving = Box("Moving", {0, 0, 5}, crate_, false);
    auto* see = Box("Glass", {0, 0, 8}, &glass_);
    Update();

    ASSERT_EQ(batcher_.batches().size(), 2u);
    const StaticBatch* crates = BatchOf(crate_);
    ASSERT_NE(crates, nullptr);
    EXPECT_EQ(crates->members.size(), 2u);
    // Each cube brings 24 vertices, four per face, and 36 indices, so two cubes make 48 and 72.
    EXPECT_EQ(crates->mesh->vertices.size(), 48u);
    EXPECT_EQ(crates->mesh->indices.size(), 72u);
    // World space: the union of both boxes.
    EXPECT_EQ(crates->min, glm::vec3(-1.0f, -0.5f, -0.25f));
    // Box B is centred at x = 10 and reaches 1 further, which gives 11; the minimum comes from box
    // A at the origin.
    EXPECT_EQ(crates->max, glm::vec3(11.0f, 0.5f, 0.25f));
    for (const auto& n : crates->mesh->normals)
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
    ASSERT_NE(BatchOf(wallpaper_), nullptr);
    // A renderer with no partner still gets a batch, of one member.
    EXPECT_EQ(BatchOf(wallpaper_)->members.size(), 1u);

    EXPECT_TRUE(a->isPartOfStaticBatch());
    EXPECT_TRUE(b->isPartOfStaticBatch());
    EXPECT_TRUE(c->isPartOfStaticBatch());
    EXPECT_FALSE(moving->isPartOfStaticBatch());
    EXPECT_FALSE(see->isPartOfStaticBatch());
}

TEST_F(StaticBatcherTest, LightmapsSplitBatchesAndTheScaleOffsetGoesIntoTheSecondUvs) {
    auto* a = Box("A", {0, 0, 0}, crate_);
    auto* b = Box("B", {4, 0, 0}, crate_);
    a->lightmapIndex = 0;
    // The first two numbers scale the UVs and the last two shift them: (1, 1) becomes (0.6, 0.45).
    a->lightmapScaleOffset = {0.5f, 0.25f, 0.1f, 0.2f};
    b->lightmapIndex = 1;
    Update();
    ASSERT_EQ(batcher_.batches().size(), 2u);
    const StaticBatch& first = *batcher_.batches()[0];
    EXPECT_EQ(first.lightmapIndex, 0);
    // The cube's lightmap UVs, scaled and offset.
    auto cube = Mesh::Primitive(PrimitiveType::Cube);
    ASSERT_EQ(first.mesh->uv2.size(), cube->uv2.size());
    for (size_t i = 0; i < cube->uv2.size(); ++i)
        EXPECT_EQ(first.mesh->uv2[i], cube->uv2[i] * glm::vec2(0.5f, 0.25f) + glm::vec2(0.1f, 0.2f));
}

TEST_F(StaticBatcherTest, AMemberThatChangesLeavesAndItsBatchIsRebuilt) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; what they
        // need comes in as arguments.
        void (*change)(MeshRenderer& r, Material* other);
        bool backToItself;  // drawn on its own afterwards (not destroyed)
    };
    const Case cases[] = {
        {"disabled", [](MeshRenderer& r, Material*) { r.setEnabled(false); }, true},
        {"object deactivated", [](MeshRenderer& r, Material*) { r.gameObject()->SetActive(false); }, true},
        {"material instance taken",
         [](MeshRenderer& r, Material*) {
             r.material()->setColor({1, 0, 0, 1});
         },
         true},
        {"another material", [](MeshRenderer& r, Material* other) { r.setSharedMaterial(other); }, true},
        {"destroyed", [](MeshRenderer& r, Material*) { Object::Destroy(r.gameObject()); }, false},
    };
    for (const auto& c : cases) {
        // A new batcher for each case keeps the batches of the previous case out of the counts.
        StaticBatcher batcher;
        auto* stays = Box("Stays", {0, 0, 0}, crate_);
        auto* r = Box("Changes", {3, 0, 0}, crate_);
        batcher.Update(culling_, false, nullptr);
        ASSERT_EQ(batcher.batches().size(), 1u) << c.what;
        // The Ref can be tested after the object is destroyed, which the raw pointer could not.
        Ref<MeshRenderer> changed(r);
        c.change(*r, wallpaper_);
        engine_->RunFrame();  // a destroy takes effect at the end of the frame
        batcher.Update(culling_, false, nullptr);
        const StaticBatch* crates = nullptr;
        for (auto& b : batcher.batches())
            if (b->material.get() == crate_) crates = b.get();
        ASSERT_NE(crates, nullptr) << c.what;
        EXPECT_EQ(crates->members.size(), 1u) << c.what;
        EXPECT_EQ(crates->mesh->vertices.size(), 24u) << c.what;
        // The changed box reached x = 4, so a maximum of 1 shows that the bounds were computed
        // again and not only the member list.
        EXPECT_EQ(crates->max.x, 1.0f) << c.what;
        if (c.backToItself) {
            ASSERT_TRUE(changed) << c.what;
            // Back in a batch of its own kind where it still may be, else drawn alone.
            bool batchable = changed->isActiveAndEnabled() && !changed->hasMaterialInstance();
            // Only the case with another material is batchable here, and the renderer joins a
            // wallpaper batch. Disabled, deactivated or with its own material instance, it must
            // not be in a batch.
            EXPECT_EQ(changed->isPartOfStaticBatch(), batchable) << c.what;
            Object::Destroy(changed->gameObject());
        }
        Object::Destroy(stays->gameObject());
        // The destroys take effect in this frame. Without it the old boxes would still be there to
        // merge in the next case and spoil its vertex counts.
        engine_->RunFrame();
    }
}

TEST_F(StaticBatcherTest, AMemberWithANewMeshOrLightmapPlaceIsMergedAgain) {
    Box("Stays", {0, 0, 0}, crate_);
    auto* r = Box("Changes", {3, 0, 0}, crate_);
    Update();
    r->filter()->setPrimitive(PrimitiveType::Sphere);
    r->lightmapScaleOffset = {0.5f, 0.5f, 0.0f, 0.0f};
    Update();
    ASSERT_EQ(batcher_.batches().size(), 1u);
    const StaticBatch& b = *batcher_.batches()[0];
    ASSERT_EQ(b.members.size(), 2u);
    const size_t sphere = Mesh::Primitive(PrimitiveType::Sphere)->vertices.size();
    EXPECT_EQ(b.mesh->vertices.size(), 24u + sphere);
    const auto& last = b.members.back();
    EXPECT_EQ(last.renderer.get(), r);
    // The changed renderer is merged again as the last member, so its vertices are the final ones
    // and start at index 24, after the cube's.
    const size_t firstVertex = b.mesh->vertices.size() - sphere;
    // The offset is zero, so the second UVs are the sphere's first UVs times 0.5.
    EXPECT_EQ(b.mesh->uv2[firstVertex], b.mesh->uv[firstVertex] * 0.5f);
}

TEST_F(StaticBatcherTest, AReenabledMemberJoinsAgain) {
    Box("Stays", {0, 0, 0}, crate_);
    auto* r = Box("Blinks", {3, 0, 0}, crate_);
    Update();
    r->setEnabled(false);
    // This update in between lets the batcher see the renderer disabled; without it the switch off
    // and on would fall between two updates.
    Update();
    r->setEnabled(true);
    Update();
    EXPECT_TRUE(r->isPartOfStaticBatch());
    ASSERT_EQ(batcher_.batches().size(), 1u);
    EXPECT_EQ(batcher_.batches()[0]->members.size(), 2u);
}

TEST_F(StaticBatcherTest, OcclusionAreasSplitBatches) {
    auto* area = GameObject::Create("Room")->AddComponent<OcclusionArea>();
    // The room reaches 2 units from the origin. The first box spans x from -1 to 1 and lies
    // inside, the second from 9 to 11 and lies outside.
    area->size = {4, 4, 4};
    auto* inside = Box("Inside", {0, 0, 0}, crate_);
    auto* outside = Box("Outside", {10, 0, 0}, crate_);
    Update();
    ASSERT_EQ(batcher_.batches().size(), 2u);
    for (auto& b : batcher_.batches()) {
        ASSERT_EQ(b->members.size(), 1u);
        bool in = b->members[0].renderer.get() == inside;
        // The list holds area indices: 0 is the only room so far, and a box outside every area has
        // an empty list.
        EXPECT_EQ(b->areas, in ? OcclusionCulling::AreaList{0} : OcclusionCulling::AreaList{});
    }
    EXPECT_TRUE(outside->isPartOfStaticBatch());
    // Areas added later: the batches are made again against them.
    auto* second = GameObject::Create("Second room")->AddComponent<OcclusionArea>();
    second->transform()->setPosition({10, 0, 0});
    second->size = {4, 4, 4};
    Update();
    ASSERT_EQ(batcher_.batches().size(), 2u);
    // The second room spans x from 8 to 12 and encloses the outer box, so now both batches have
    // one area.
    for (auto& b : batcher_.batches())
        EXPECT_EQ(b->areas.size(), 1u);
}

}  // namespace
}  // namespace engine
