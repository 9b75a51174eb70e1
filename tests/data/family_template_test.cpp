// The family in the project's data: seven members with distinct ids, each naming an actor
// template that carries the brain with its agent on a child object, the body, the vacuumable and
// the collection with its tool points, and its icons; each template's look differs.
#include <gtest/gtest.h>

#include <set>

#include <glm/gtc/quaternion.hpp>

#include "actors/family/family_database.h"
#include "actors/framework/actor.h"
#include "ai/family/actor_collect_family.h"
#include "ai/family/actor_family_ai.h"
#include "ai/family/actor_family_member.h"
#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "support/engine_fixture.h"
#include "world/module_objects/vacuumable_slime_fam.h"

namespace {

class FamilyTemplateTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
};

TEST_F(FamilyTemplateTest, EveryMemberHasADistinctTemplateWithItsBrainAgentVacuumableAndFlight) {
    scenes().SetActiveScene(scenes().CreateScene("Test"));
    auto* db = FamilyDatabase::instance();
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->familyMembers.size(), 7u);
    std::set<std::string> ids;
    std::set<std::pair<float, size_t>> looks;  // scale and part count
    for (auto& ref : db->familyMembers) {
        FamilyMemberData* data = ref.get();
        ASSERT_NE(data, nullptr);
        SCOPED_TRACE(data->id);
        ids.insert(data->id);
        ASSERT_NE(data->prefab, nullptr);
        EXPECT_EQ(data->icons.size(), 2u);
        for (auto& icon : data->icons)
            EXPECT_TRUE(icon) << "an icon is missing";
        // The screens show icons[1] for a collected member and icons[0] for one still missing.
        if (data->icons.size() == 2 && data->icons[0] && data->icons[1]) {
            EXPECT_NE(data->icons[0]->path.find("_off"), std::string::npos) << data->icons[0]->path;
            EXPECT_EQ(data->icons[1]->path.find("_off"), std::string::npos) << data->icons[1]->path;
        }
        auto* go = scenes().Instantiate(data->prefab->path(), {0, 0, 0}, glm::quat(1, 0, 0, 0));
        ASSERT_NE(go, nullptr);
        auto* actor = go->GetComponent<Actor>();
        ASSERT_NE(actor, nullptr);
        auto* ai = actor->GetBehaviour<Actor_FamilyAI>();
        ASSERT_NE(ai, nullptr);
        ASSERT_NE(ai->navMeshAgent(), nullptr) << "no agent";
        EXPECT_EQ(ai->navMeshAgent()->transform()->parent(), nullptr) << "the agent moves freely";
        ASSERT_NE(ai->_mesh, nullptr);
        ASSERT_NE(ai->_vacuumable, nullptr) << "no Vacuumable_SlimeFam";
        auto* member = actor->GetBehaviour<Actor_FamilyMember>();
        ASSERT_NE(member, nullptr);
        EXPECT_EQ(member->familyMember(), data);
        auto* collect = actor->GetBehaviour<Actor_CollectFamily>();
        ASSERT_NE(collect, nullptr);
        EXPECT_EQ(collect->_vacuumable.get(), ai->_vacuumable.get());
        EXPECT_NE(collect->_nozzleTransform, nullptr);
        EXPECT_NE(collect->_tankTransform, nullptr);
        EXPECT_LT(collect->_collectTravelAnimationDuration, 2.0f) << "the layer change needs a short travel";
        looks.insert({ai->_spawnScale.x,
                      ai->_mesh->gameObject()->GetComponentsInChildren<engine::Renderer>(true).size()});
        engine::Object::DestroyImmediate(go);
    }
    EXPECT_EQ(ids, (std::set<std::string>{"Pippet", "Dorra", "Bastel", "Wuffin", "Nubbin", "Rulo", "Jorvi"}));
    EXPECT_EQ(looks.size(), 7u) << "each member looks different";
}

}  // namespace
