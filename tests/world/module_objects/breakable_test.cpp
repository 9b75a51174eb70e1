#include <gtest/gtest.h>

#include "engine/physics/rigidbody.h"
#include "world/doors/interactable_door.h"
#include "world/module_objects/breakable_boards.h"
#include "world/module_objects/module_object_breakable_board.h"
#include "world/module_objects/module_object_fixture.h"
#include "world/module_objects/module_object_slime_light.h"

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
    Frames(1);
    EXPECT_EQ(boards->totalHP, 3);
    EXPECT_EQ(planks[2]->boardIndex(), 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(boards->broken());
        planks[static_cast<size_t>(i)]->Hit();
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
    plank->Hit();
    EXPECT_EQ(boards->hp(), 1);
    EXPECT_FALSE(plank->_boardCollider->enabled());
    EXPECT_FALSE(plank->_boardModel->activeSelf());
    EXPECT_TRUE(plank->_physicsBoardsHolder->activeInHierarchy());
    EXPECT_EQ(plank->_physicsBoardsHolder->transform()->parent(), nullptr);
    Seconds(2.2f);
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
    EXPECT_FALSE(boards->broken());
    EXPECT_TRUE(door->locked());
}

class SlimeLightMessageTest : public quarb_test::ModuleObjectFixture {
  protected:
    // Built inactive and woken with its fields set, as a scene file would.
    ModuleObject_SlimeLight* Message(float fadeIn = 0.4f, HiddenMessageType type = HiddenMessageType::joke,
                                     int door = 0, bool splat = true) {
        auto* go = Object("Message");
        go->SetActive(false);
        auto* m = go->AddComponent<ModuleObject_SlimeLight>();
        m->_group = Object("Group")->AddComponent<engine::ui::CanvasGroup>();
        if (splat) m->_splatPanes = {Object("Splat")};
        m->_messageType = type;
        m->_doorIndex = door;
        m->_timeToFadeIn = fadeIn;
        m->_timeToFadeOut = 0.4f;
        go->SetActive(true);
        return m;
    }
};

TEST_F(SlimeLightMessageTest, ASweepFadesInAndOutHalfASecondLater) {
    auto* m = Message();
    Frames(1);
    EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
    ForSeconds(0.2f, [&] { m->Light(); });
    EXPECT_NEAR(m->opacity(), 0.5f, 0.05f);
    Seconds(0.25f);
    EXPECT_FLOAT_EQ(m->opacity(), 1.0f);
    EXPECT_TRUE(m->fadeInComplete());
    Seconds(0.2f);  // 0.45 s after the last touch: still lit
    EXPECT_FLOAT_EQ(m->opacity(), 1.0f);
    Seconds(0.1f);  // 0.55 s: fading out
    EXPECT_LT(m->opacity(), 1.0f);
    Seconds(0.4f);
    EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
}

TEST_F(SlimeLightMessageTest, AFadeInLongerThanTheStayLitWaitFadesOutWhenItEnds) {
    auto* m = Message(1.0f);
    Frames(1);
    m->Light();
    Seconds(1.1f);
    EXPECT_TRUE(m->fading());  // the fade-out the beam-less end started
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
}

TEST_F(SlimeLightMessageTest, ABadDoorNumberOrNoSplatKeepsItHidden) {
    auto* bad = Message(0.4f, HiddenMessageType::pinCode, 5);
    auto* bare = Message(0.4f, HiddenMessageType::joke, 0, false);
    Frames(1);
    for (auto* m : {bad, bare}) {
        EXPECT_FALSE(m->usable());
        m->Light();
        Seconds(0.2f);
        EXPECT_FLOAT_EQ(m->opacity(), 0.0f);
    }
}

}  // namespace
