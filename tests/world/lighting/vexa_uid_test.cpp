// The unique-id registry: the first holder keeps an id, a holder removes only its own entry, and a
// restart's new holders take over from the old scene's.
#include "world/lighting/vexa_uid.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "support/engine_fixture.h"
#include "world/lighting/vexa_component_base.h"
#include "world/lighting/vexa_front_end.h"
#include "world/lighting/vexa_game_object.h"

namespace {

using Vexa::Vexa_UID;

// Exercises the static table that maps an id to its holder, through the ways a holder enters it:
// an explicit GenerateUniqueID, waking with the id set, and RegisterAllUIDs for objects that never
// woke. Leaving the table is tied to destruction, so the tests contrast DestroyImmediate with
// Destroy, which waits for the end of the frame. The table is shared by all scenes, which is why a
// new holder can meet an old one still on its way out.
class VexaUidTest : public quarb_test::EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Ids"));
    }
    // The component lands on an active object before its id is assigned, so the explicit call is
    // what registers it under the given id.
    static Vexa_UID* Holder(const std::string& name, const std::string& id) {
        auto* uid = engine::GameObject::Create(name)->AddComponent<Vexa_UID>();
        uid->m_uniqueId = id;
        uid->GenerateUniqueID();
        return uid;
    }
};

TEST_F(VexaUidTest, TheFirstHolderKeepsTheIdAndEachRemovesOnlyItsOwnEntry) {
    Vexa_UID* first = Holder("First", "lamp_1");
    Vexa_UID* second = Holder("Second", "lamp_1");
    EXPECT_EQ(Vexa_UID::Find("lamp_1"), first);

    engine::Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Vexa_UID::Find("lamp_1"), first) << "the second holder never had the entry";

    Vexa_UID* third = Holder("Third", "lamp_1");
    // Third asked for the id while first still had it, and was turned down. Removing first does
    // not hand the entry on: the id is free until someone registers again.
    engine::Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Vexa_UID::Find("lamp_1"), nullptr);
    // The key itself has to be gone. Find alone could not tell an erased entry from one that holds
    // null.
    EXPECT_EQ(Vexa_UID::allGuids().count("lamp_1"), 0u);
    // The next registration of every id (a scenario load) gives it to the holder that is left.
    third->GenerateUniqueID();
    EXPECT_EQ(Vexa_UID::Find("lamp_1"), third);
}

TEST_F(VexaUidTest, ARestartsNewHoldersTakeOverFromTheOldOnesOnTheirWayOut) {
    Vexa_UID* old = Holder("OldHouse", "bulb_1");
    engine::Object::Destroy(old->gameObject());  // freed at the end of the frame
    Vexa_UID* renewed = Holder("NewHouse", "bulb_1");
    // The old holder still exists here but is marked for destruction, and that is enough for the
    // newcomer to win. Between two living holders the first would have kept the id.
    EXPECT_EQ(Vexa_UID::Find("bulb_1"), renewed);
    Frames(1);
    // The old holder is freed during this frame, and its clean-up must not remove an entry that
    // now belongs to the new one.
    EXPECT_EQ(Vexa_UID::Find("bulb_1"), renewed);
}

TEST_F(VexaUidTest, IdsRegisterWhenCreatedAndTheFrontEndsObjectBecomesTheManager) {
    auto* go = engine::GameObject::Create("Lighting");
    // Keeping the object inactive delays waking until the id is set and the front end is in place,
    // so both are there when the id registers.
    go->SetActive(false);
    go->AddComponent<Vexa::Vexa_FrontEnd>();
    auto* uid = go->AddComponent<Vexa_UID>();
    uid->m_uniqueId = "manager";
    EXPECT_EQ(Vexa_UID::Find("manager"), nullptr);
    go->SetActive(true);
    EXPECT_EQ(Vexa_UID::Find("manager"), uid);
    EXPECT_EQ(Vexa_UID::managerInstance(), go);
    EXPECT_EQ(Vexa_Components::Vexa_ComponentBase::GetScenariosManager(),
              go->GetComponent<Vexa::Vexa_FrontEnd>());
}

TEST_F(VexaUidTest, InactiveHoldersRegisterWhenAllIdsAreCollected) {
    auto* parent = engine::GameObject::Create("Off");
    parent->SetActive(false);
    auto* child = engine::GameObject::Create("Child");
    child->transform()->SetParent(parent->transform());
    // Under an inactive parent the component does not wake, so setting the id registers nothing
    // until the front end collects them all.
    child->AddComponent<Vexa_UID>()->m_uniqueId = "hidden";
    EXPECT_EQ(Vexa_UID::Find("hidden"), nullptr);
    auto* vexa = engine::GameObject::Create("Lighting")->AddComponent<Vexa::Vexa_FrontEnd>();
    vexa->RegisterAllUIDs();
    EXPECT_NE(Vexa_UID::Find("hidden"), nullptr);
}

TEST_F(VexaUidTest, OnlyTheBaseReceiverWarnsThatItIsEmpty) {
    engine::Log::StartCapture();
    engine::GameObject::Create("Base")->AddComponent<Vexa_Components::Vexa_ComponentBase>();
    engine::GameObject::Create("Switch")->AddComponent<Vexa_Components::Vexa_GameObject>();
    auto lines = engine::Log::StopCapture();
    // Two receivers are created and one line is logged, so the derived one stayed silent.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "Attempted to run a non-overridden (empty) superclass: Vexa_ComponentBase");
}

}  // namespace
