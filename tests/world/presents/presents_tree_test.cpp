// The presents tree and its mode: k/n after each delivery and the cinematic on the last needed
// one, the closest free slots, a tree with too few slots, the re-pick rule of presents, and the
// placement over groups with a group used twice.
#include "world/presents/presents_tree.h"

#include <set>

#include "engine/core/asset_database.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "support/engine_fixture.h"
#include "world/presents/holdable_present.h"
#include "world/presents/present_location.h"
#include "world/presents/presents_mode.h"

namespace {

// Sets up an empty scene with a PresentsMode that needs five presents, and lets tests add a tree
// with any number of slots. Log capture runs for the whole test because several checks read the
// lines the tree and the mode write.
class PresentsTreeTest : public quarb_test::EngineTest {
  protected:
    bool loadAssets() const override { return true; }
    void SetUp() override {
        EngineTest::SetUp();
        scenes().SetActiveScene(scenes().CreateScene("Test"));
        engine::Log::StartCapture();
        // Asleep: started, it would remove itself outside the presents chapter.
        auto* m = engine::GameObject::Create("Mode");
        // Must come before AddComponent, or the mode could start on an active object.
        m->SetActive(false);
        mode = m->AddComponent<PresentsMode>();
        // Assigned by hand so that code reaching the mode through instance finds this sleeping
        // one.
        PresentsMode::instance = mode;
        mode->_presentsNeeded = 5;
    }
    void TearDown() override {
        engine::Log::StopCapture();
        EngineTest::TearDown();
    }
    // Slot i stands at x = i, which lets a test work out distances from the numbers alone. The
    // slots and the mode's link to the tree are in place before the frame is stepped, since the
    // tree compares its slots with the presents needed when it starts.
    PresentsTree* Tree(int slots) {
        auto* go = engine::GameObject::Create("Tree");
        auto* tree = go->AddComponent<PresentsTree>();
        for (int i = 0; i < slots; ++i) {
            auto* s = engine::GameObject::Create("Slot");
            s->transform()->setPosition({static_cast<float>(i), 0, 0});
            tree->_presentLocations.push_back(s->transform());
        }
        mode->_tree = tree;
        Frames(1);
        return tree;
    }
    Holdable_Present* Present(glm::vec3 at) {
        auto* go = engine::GameObject::Create("Present");
        go->transform()->setPosition(at);
        return go->AddComponent<Holdable_Present>();
    }

    PresentsMode* mode = nullptr;
};

TEST_F(PresentsTreeTest, EachDeliveryShowsKOfNAndTheLastPlaysTheCinematic) {
    auto* tree = Tree(7);
    for (int i = 0; i < 5; ++i) {
        tree->DeliverPresent(Present({0, 0, 0}));
        // The count reaches 5 on the pass with i = 4, and the cinematic must not play on an
        // earlier one.
        EXPECT_EQ(tree->cinematicPlayed(), i == 4) << i;
    }
    EXPECT_TRUE(engine::Log::CapturedContains("present delivered, 3/5"));
    EXPECT_TRUE(engine::Log::CapturedContains("present delivered, 5/5"));
    EXPECT_EQ(tree->GetPresentsFound(), 5);
}

TEST_F(PresentsTreeTest, PresentsTakeTheClosestFreeSlots) {
    auto* tree = Tree(4);
    // Both presents are 0.1 from slot 3. The first one delivered takes it, so b goes to the next
    // closest free slot, 2, at a distance of 1.1. The entries of presentsFound are indexed by
    // slot, not by order of delivery.
    auto* a = Present({2.9f, 0, 0});
    auto* b = Present({3.1f, 0, 0});
    tree->DeliverPresent(a);
    tree->DeliverPresent(b);
    EXPECT_EQ(tree->presentsFound()[3].get(), a);
    EXPECT_EQ(tree->presentsFound()[2].get(), b);
}

TEST_F(PresentsTreeTest, ATreeWithTooFewSlotsFinishesWhenItsSlotsAreFull) {
    auto* tree = Tree(3);
    EXPECT_TRUE(engine::Log::CapturedContains("3 slots for 5 presents needed"));
    // Three deliveries fill the three slots, and that has to be enough although the mode asks for
    // five; otherwise the chapter could not be finished with such a tree.
    for (int i = 0; i < 3; ++i)
        tree->DeliverPresent(Present({0, 0, 0}));
    EXPECT_TRUE(tree->cinematicPlayed());
}

TEST_F(PresentsTreeTest, ADroppedPresentWaitsASecondAndADeliveredOneIsNeverTakenAgain) {
    auto* tree = Tree(7);
    auto* p = Present({0, 0, 0});
    Frames(1);
    EXPECT_TRUE(p->CanPickUp());
    p->PickUp();
    p->Throw(glm::vec3(0.0f));
    // 54 frames are 0.9 s, just short of the one-second wait; 12 more make 1.1 s, just past it.
    Frames(54);
    EXPECT_FALSE(p->CanPickUp());
    Frames(12);
    EXPECT_TRUE(p->CanPickUp());
    tree->DeliverPresent(p);
    // Two seconds is well over the wait after a drop, so a refusal here shows that delivery is
    // final and not another delay.
    Frames(120);
    EXPECT_FALSE(p->CanPickUp());
}

TEST_F(PresentsTreeTest, FivePresentsOverThreeGroupsAndNoSpotTakenTwice) {
    // Three groups of two spots make six spots for five presents, so at least one group must be
    // used twice.
    for (int g = 0; g < 3; ++g) {
        PresentsMode::PresentLocationGroup group;
        group.groupID = "G" + std::to_string(g);
        for (int l = 0; l < 2; ++l)
            group.locations.push_back(engine::GameObject::Create("Spot")->AddComponent<PresentLocation>());
        mode->_locationGroups.push_back(group);
    }
    // An empty list for a type that occurs skips each present with a line.
    mode->PlacePresents();
    EXPECT_TRUE(mode->spawnedPresents().empty());
    EXPECT_EQ(engine::Log::CapturedCount("_presentPrefabs: empty"), 5);

    auto prefab = eng().assets().LoadTemplate("templates/Seasonal/PresentRed.json");
    ASSERT_TRUE(prefab.ok()) << prefab.error();
    mode->_presentPrefabs = {*prefab};
    mode->PlacePresents();
    ASSERT_EQ(mode->spawnedPresents().size(), 5u);
    std::multiset<int> perGroup;
    std::set<engine::Transform*> spots;
    for (auto& group : mode->_locationGroups) {
        // A placed present becomes a child of its spot, so the children of a group's spots add up
        // to its presents.
        int n = 0;
        for (auto& l : group.locations)
            n += static_cast<int>(l->transform()->childCount());
        perGroup.insert(n);
    }
    for (auto& p : mode->spawnedPresents())
        spots.insert(p->transform()->parent());
    // Five presents go once around the three groups and then to two of them again, giving 1, 2 and
    // 2 in an order that is left open. Five different parents mean that no spot holds two
    // presents.
    EXPECT_EQ(perGroup, (std::multiset<int>{1, 2, 2}));
    EXPECT_EQ(spots.size(), 5u);
}

}  // namespace
