/*
 * Covers planks nailed across a door, from a single hit to the opened door. Each
 * ModuleObject_BreakableBoard that is hit swaps its model for loose pieces and takes one point
 * from the Breakable_Boards that lists it; at zero the group unlocks and opens its door. The
 * planks must be in _breakableBoards before the first frame, because that frame sets up the hit
 * points and the plank indices. Hit is called directly, with no tool or aim involved.
 */
#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "world/doors/interactable_door.h"
#include "world/module_objects/breakable_boards.h"
#include "world/module_objects/module_object_breakable_board.h"
#include "world/module_objects/module_object_fixture.h"

namespace {

class BreakableTest : public quarb_test::ModuleObjectFixture {
  protected:
    // A plank with its model and two loose pieces under an inactive holder.
    ModuleObject_BreakableBoard* Plank(float height) {
        auto* go = Solid("Plank", {0, height, 0.2f});
        auto* plank = go->AddComponent<ModuleObject_BreakableBoard>();
        auto* model = Object("Model");
        model->transform()->SetParent(go->transform(), false);
        auto* holder = Object("Pieces");
        holder->transform()->SetParent(go->transform(), false);
        for (int i = 0; i < 2; ++i) {
            auto* piece = Object("Piece");
            piece->transform()->SetParent(holder->transform(), false);
            plank->_physicsBoards.emplace_back(piece);
        }
        // The pieces stay hidden under the inactive holder until a hit releases them.
        holder->SetActive(false);
        plank->_boardModel = model;
        plank->_boardCollider = go->GetComponent<engine::Collider>();
        plank->_physicsBoardsHolder = holder;
        return plank;
    }
};

TEST_F(BreakableTest, ThreePlanksTakeThreeHitsAndTheLastOpensTheDoor) {
    auto* door = Solid("Door", {0, 1, 0}, "Door")->AddComponent<Interactable_Door>();
    door->_lockedAtStart = true;
    auto* boards = Object("Boards")->AddComponent<Breakable_Boards>();
    boards->_door = door;
    std::vector<ModuleObject_BreakableBoard*> planks;
    for (int i = 0; i < 3; ++i) {
        planks.push_back(Plank(0.6f + 0.5f * static_cast<float>(i)));
        boards->_breakableBoards.emplace_back(planks.back());
    }
    // One frame lets the group count its planks and number them from 0, so the third plank has
    // index 2.
    Frames(1);
    EXPECT_EQ(boards->totalHP, 3);
    EXPECT_EQ(planks[2]->boardIndex(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(boards->broken());
        planks[static_cast<size_t>(i)]->Hit();
        // Hit points run 2, 1, 0 for i = 0, 1, 2. Broken is checked before each hit, so the group
        // must hold until the last one.
        EXPECT_EQ(boards->hp(), 2 - i);
    }
    EXPECT_TRUE(boards->broken());
    EXPECT_FALSE(door->locked());
    EXPECT_TRUE(door->open);
}

TEST_F(BreakableTest, AKnockedOffPlankCannotBeHitAgainAndItsPiecesGoAfterTwoAndAHalfSeconds) {
    auto* boards = Object("Boards")->AddComponent<Breakable_Boards>();
    auto* plank = Plank(1.0f);
    auto* other = Plank(1.5f);
    boards->_breakableBoards = {plank, other};
    Frames(1);
    plank->Hit();
    // The repeated hit must not count: two planks less one gives 1, where counting it would give 0
    // and break the group with a plank still up.
    plank->Hit();
    EXPECT_EQ(boards->hp(), 1);
    EXPECT_FALSE(plank->_boardCollider->enabled());
    EXPECT_FALSE(plank->_boardModel->activeSelf());
    EXPECT_TRUE(plank->_physicsBoardsHolder->activeInHierarchy());
    // The holder is detached from the plank, so the pieces no longer follow its transform.
    EXPECT_EQ(plank->_physicsBoardsHolder->transform()->parent(), nullptr);
    // 2.2 s is 132 frames at 60 per second, when the pieces are already shrinking. The further 0.4
    // s makes 2.6 s, just past their removal at 2.5 s.
    Seconds(2.2f);
    // A copy of the handle, which reads as empty once the piece is destroyed, so it can be tested
    // below without touching the dead object.
    auto piece = plank->_physicsBoards[0];
    ASSERT_TRUE(piece);
    EXPECT_LT(piece->transform()->localScale().x, 1.0f);
    Seconds(0.4f);
    EXPECT_FALSE(piece);
}

TEST_F(BreakableTest, BoardsWithoutPlanksStayLocked) {
    auto* door = Solid("Door", {0, 1, 0}, "Door")->AddComponent<Interactable_Door>();
    door->_lockedAtStart = true;
    auto* boards = Object("Boards")->AddComponent<Breakable_Boards>();
    boards->_door = door;
    Frames(1);
    EXPECT_EQ(boards->hp(), 0);
    // Zero hit points alone do not mean broken. Otherwise a group with an empty list would open
    // its door on the first frame.
    EXPECT_FALSE(boards->broken());
    EXPECT_TRUE(door->locked());
}

}  // namespace
