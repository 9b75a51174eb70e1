// The lab lock: the walk-in, the lamp count in collection order, the verdict against the mode's
// required count, the confirmation dialog and its two buttons, use during a sequence, the
// final sequence to the win, and a catch at any step.
#include "world/puzzles/interactable_lab_lock.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actors/family/family_member_data.h"
#include "actors/player/actor_camera.h"
#include "actors/player/actor_cinematic.h"
#include "actors/player/actor_store_family.h"
#include "actors/player/player_fixture.h"
#include "ai/monster/actor_caught.h"
#include "common/spine/camera_fading.h"
#include "engine/animation/animation_system.h"
#include "engine/core/asset_database.h"
#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "systems/difficulty/difficulty.h"
#include "ui/hud/hud.h"
#include "ui/popups/game_popup_modal.h"

namespace {

using quarb_test::PlayerFixture;

// The player spawns at x = -2, so the walk to this point is 3 m, the distance the timings below
// are built on.
constexpr glm::vec3 kStand{1.0f, 0.0f, 0.0f};

// Builds a player, a HUD and a fully wired lock in a bare scene, so that the lock's sequence can
// be stepped by time. Tests collect members, use the lock, and run for the length of the phases
// before the one they check. Each phase begins when the one before it ends, so these waits add up
// from the moment of Interact.
class LabLockTest : public PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        // The final sequence plays a clip that moves the camera, which needs the animation system
        // to run.
        eng().AddSubsystem(std::make_unique<engine::AnimationSystem>());
        CameraFading::Initialize();
        Floor();
        Spawn({-2.0f, 0.0f, 0.0f});
        Frames(2);
        FreeRoam();
        ASSERT_TRUE(
            eng()
                .assets()
                .LoadFromJson({{"assets/test/lab_mode.json",
                                {{"type", "DifficultyModeData"}, {"id", "lab"}, {"slimesRequired", 3}}}})
                .ok());
        // The mode made just above asks for three slimes, which fixes the count that the verdicts
        // in these tests are measured against.
        Difficulty::SetDifficultyMode(eng().assets().Find<DifficultyModeData>("assets/test/lab_mode.json"));
        store = actor->GetBehaviour<Actor_StoreFamily>();
        caught = actor->GetBehaviour<Actor_Caught>();
        cinematic = actor->GetBehaviour<Actor_Cinematic>();

        auto* hudGo = engine::GameObject::Create("HUD");
        hudGo->AddComponent<engine::ui::RectTransform>();
        hud = hudGo->AddComponent<HUD>();
        // The confirmation dialog is made from this template, and the lock reaches the HUD through
        // its instance.
        hud->_modalPopup = eng().assets().LoadTemplate("templates/ui/popups/Modal.json").value();
        HUD::instance = hud;

        auto* go = engine::GameObject::Create("LabLock");
        go->transform()->setPosition({2.0f, 1.4f, 0.0f});
        lock = go->AddComponent<Interactable_LabLock>();
        auto child = [&](const char* name) {
            auto* c = engine::GameObject::Create(name);
            c->transform()->SetParent(go->transform(), false);
            return c;
        };
        lock->_targetPoint = child("Stand")->transform();
        // The stand is a child of the lock but is given a world position, so the lock's own place
        // at (2, 1.4, 0) does not shift it. From the stand the lock lies in the direction of +x,
        // which is yaw 90.
        lock->_targetPoint->setPosition(kStand);
        lock->_lockTargetPoint = child("Look")->transform();
        lock->_normalPanel = child("Normal");
        lock->_failedPanel = child("Failed");
        lock->_unlockedPanel = child("Unlocked");
        lock->_lockedIcon = child("Locked");
        lock->_unlockedIcon = child("UnlockedIcon");
        lock->_keyIcon = child("Key");
        lock->_xIcon = child("X");
        lock->_slimesNeededImg_3 = child("Need3");
        lock->_slimesNeededImg_4 = child("Need4");
        // All lamps start from one shared material, so a colour written to that material would
        // show on every lamp at once. The lock has to colour each renderer separately.
        auto* material = eng().assets().Find<engine::Material>("materials/house/lab_lamp.json");
        for (int i = 0; i < lamps(); ++i) {
            auto* r = child("Lamp")->AddComponent<engine::MeshRenderer>();
            r->setSharedMaterial(material);
            lock->_lights.emplace_back(r);
        }
        lock->_multitoolSFXString = "event:/SFX/World/Lock/Sparks";
        // The first frame comes after all fields are set, because the lock brings its panels,
        // icons and lamps to the idle state when it starts.
        Frames(1);
    }
    // SetUp calls this to decide how many lamps to make, so a derived fixture can change the
    // number without repeating the wiring.
    virtual int lamps() const { return 7; }

    // A member with a colour of its own, collected now.
    FamilyMemberData* Collect(const glm::vec4& color) {
        // The path and the id both take their number from the length of members before the new one
        // is added. That list is never cleared, even when a test empties the store, so the names
        // stay unique. The asset database owns the member, and the lists here only point to it.
        const std::string path = "assets/test/member_" + std::to_string(members.size()) + ".json";
        auto* m =
            static_cast<FamilyMemberData*>(eng().assets().Add(std::make_unique<FamilyMemberData>(), path));
        m->id = "m" + std::to_string(members.size());
        m->color = color;
        members.push_back(m);
        store->collectedFamilyMembers.emplace_back(m);
        return m;
    }
    // Red grows by 0.1 with each member, from 0.1 for the first, so that neighbouring lamps get
    // different colours.
    void CollectN(int n) {
        for (int i = 0; i < n; ++i)
            Collect({0.1f * static_cast<float>(i + 1), 0.5f, 1.0f, 1.0f});
    }
    bool Shown(const engine::Ref<engine::GameObject>& go) const { return go->activeSelf(); }
    // The state before any use and after every reset: the normal panel and the locked icon
    // showing, all lamps off, and input given back to the player.
    void ExpectIdle() const {
        EXPECT_FALSE(lock->active());
        EXPECT_TRUE(Shown(lock->_normalPanel));
        EXPECT_FALSE(Shown(lock->_failedPanel));
        EXPECT_FALSE(Shown(lock->_unlockedPanel));
        EXPECT_TRUE(Shown(lock->_lockedIcon));
        for (size_t i = 0; i < lock->_lights.size(); ++i)
            EXPECT_EQ(lock->lampColor(i), lock->_offColor) << "lamp " << i;
        EXPECT_FALSE(input->inputDisabled());
    }
    // Back 3 m from the stand, as at the start.
    void BackToStart() {
        // The plug-in timing assumes a walk of 3 m, and an earlier run leaves the player at the
        // stand. Without this the next run would get ahead of the expected times.
        movement->TeleportReceived({-2.0f, 0.0f, 0.0f}, 0.0f);
        Frames(2);
    }
    // The walk-in (3 m at 0.4 s/m), the turn (0.5 s) and the plug-in hold (2.8 s).
    static constexpr float kPlugIn = 3.0f * 0.4f + 0.5f + 2.8f;

    Actor_StoreFamily* store = nullptr;
    Actor_Caught* caught = nullptr;
    Actor_Cinematic* cinematic = nullptr;
    HUD* hud = nullptr;
    Interactable_LabLock* lock = nullptr;
    std::vector<FamilyMemberData*> members;
};

TEST_F(LabLockTest, StartsIdleAndWalksThePlayerToTheStandFacingThePanel) {
    ExpectIdle();
    lock->Interact(actor);
    EXPECT_TRUE(lock->active());
    Frames(1);
    EXPECT_TRUE(input->inputDisabled());
    // The 3 m walk takes 1.2 s, and 0.1 s is added as a margin.
    Seconds(3.0f * 0.4f + 0.1f);
    EXPECT_NEAR(glm::distance(Feet(), kStand), 0.0f, 0.05f);
    // Held at yaw 90 through the plug-in.
    Seconds(1.5f);
    EXPECT_NEAR(movement->currentYaw(), 90.0f, 0.5f);
    EXPECT_NEAR(glm::distance(Feet(), kStand), 0.0f, 0.05f);
}

// The verdict against 3 required: too few fail and reset, exactly enough succeed.
TEST_F(LabLockTest, TheCountDecidesTheVerdict) {
    struct Case {
        int collected;
        bool succeeds;
    };
    // Covers nothing collected, one too few, exactly the required three, and one member for each
    // of the seven lamps.
    for (const Case c : {Case{0, false}, Case{2, false}, Case{3, true}, Case{7, true}}) {
        SCOPED_TRACE(c.collected);
        BackToStart();
        // Members from the previous row would otherwise be added to this row's count.
        store->collectedFamilyMembers.clear();
        CollectN(c.collected);
        lock->Interact(actor);
        // The count shows the required 3 beside the key and the X.
        Seconds(kPlugIn + 0.1f);
        EXPECT_TRUE(Shown(lock->_keyIcon));
        EXPECT_TRUE(Shown(lock->_xIcon));
        EXPECT_TRUE(Shown(lock->_slimesNeededImg_3));
        EXPECT_FALSE(Shown(lock->_slimesNeededImg_4));
        // The count takes one wait per member and one more before the verdict, so three members
        // need four waits and none needs one.
        Seconds(lock->_waitTime * static_cast<float>(c.collected + 1));
        if (c.succeeds) {
            EXPECT_TRUE(Shown(lock->_unlockedPanel));
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(lock->lampColor(i), i < c.collected ? lock->_successColor : lock->_offColor) << i;
            // The dialog does not open together with the verdict but follows after the success
            // panel has been held for a while.
            ASSERT_TRUE(RunUntil([&] { return lock->modal() != nullptr; }, 2.5f));
            EXPECT_TRUE(lock->active());
            // The dialog's cancel resets the panel at once and freezes the player for 2.8 s.
            lock->modal()->_cancelButton->onClick.Invoke();
            EXPECT_TRUE(movement->movementPaused());
            Frames(1);
            ExpectIdle();
        } else {
            EXPECT_TRUE(Shown(lock->_failedPanel));
            // With none collected every lamp shows the failure.
            const int failed = c.collected == 0 ? 7 : c.collected;
            for (int i = 0; i < 7; ++i)
                EXPECT_EQ(lock->lampColor(i), i < failed ? lock->_failColor : lock->_offColor) << i;
            EXPECT_TRUE(lock->active());
            // The failed panel stays for one wait and a further 2.8 s before the lock resets
            // itself. No dialog is opened on this path.
            Seconds(lock->_waitTime + 2.8f + 0.1f);
            ExpectIdle();
            EXPECT_EQ(lock->modal(), nullptr);
        }
    }
}

TEST_F(LabLockTest, LampsLightInCollectionOrderEachInItsMembersColourOnePerStep) {
    const glm::vec4 colors[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    for (auto& c : colors)
        Collect(c);
    lock->Interact(actor);
    // The first lamp lights one wait after the plug-in ends. The extra 0.1 s puts each check just
    // after a step instead of right on it.
    Seconds(kPlugIn + lock->_waitTime + 0.1f);
    for (int lit = 1; lit <= 3; ++lit) {
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(lock->lampColor(i), i < lit ? colors[i] : lock->_offColor)
                << "step " << lit << " lamp " << i;
        // After the third lamp this waits a fourth time, and in that step the lit lamps change
        // from their members' colours to the success colour.
        Seconds(lock->_waitTime);
    }
    // The lamp's own material carries the colour.
    EXPECT_EQ(lock->_lights[0]->material()->GetColor("_EmissionColor"), lock->_successColor);
}

TEST_F(LabLockTest, UseDuringASequenceDoesNothingNotEvenTheTriggers) {
    CollectN(1);
    lock->Interact(actor);
    ASSERT_TRUE(lock->gameEventsTriggered());
    lock->_triggerEventsOnce = false;
    // One second falls inside the 1.2 s walk, so the second use arrives while the plug-in sequence
    // is under way and must leave it as it was.
    Seconds(1.0f);
    const bool walking = lock->plugInRunning();
    lock->Interact(actor);
    EXPECT_EQ(lock->plugInRunning(), walking);
    // The failure resets it; then it can be used again at once.
    ASSERT_TRUE(RunUntil([&] { return !lock->active(); }, kPlugIn + 6.0f));
    lock->Interact(actor);
    EXPECT_TRUE(lock->active());
}

TEST_F(LabLockTest, ConfirmPlaysTheFinalSequenceIntoTheWin) {
    CollectN(3);
    std::vector<std::string> raised;
    // Records the event in a list, so the check below covers both that it was raised and that it
    // was raised once.
    cinematic->startCinematic4Event.AddListener(
        Actor_Cinematic::CinematicEvent::Bind(cinematic, &raised, [&raised] { raised.push_back("start4"); }));
    auto* left = engine::GameObject::Create("DoorLeft")->transform();
    auto* right = engine::GameObject::Create("DoorRight")->transform();
    left->setPosition({5, 0, 0.45f});
    right->setPosition({5, 0, -0.45f});
    lock->_doorLeft = left;
    lock->_doorRight = right;
    lock->Interact(actor);
    // The dialog appears after the plug-in of 4.5 s, four waits of counting and the hold on the
    // success panel; the 7 s on top are an upper limit and not an exact time.
    ASSERT_TRUE(RunUntil([&] { return lock->modal() != nullptr; }, kPlugIn + 7.0f));
    // Capturing starts just before the confirmation, so the lines found later belong to the final
    // sequence.
    engine::Log::StartCapture();
    lock->modal()->_confirmButton->onClick.Invoke();
    // Checked with no frame in between: the start event is raised by the click itself, before the
    // hold and before the cinematic runs.
    EXPECT_EQ(raised, std::vector<std::string>{"start4"});
    // The hold, then cinematic 4 with the rig offset; the leaves slide 0.9 m apart in 1 s.
    ASSERT_TRUE(RunUntil([&] { return cinematic->cinematicRunning(); }, lock->_waitTime + 0.1f));
    // The enter-lab clip, played from the fixed rig pose, starts at the player's eye facing the
    // lab door and ends 5.4 m on, in the tube, lifted.
    auto* bone = actor->GetBehaviour<Actor_Camera>()->cameraBone();
    // A function and not a stored position, so each comparison uses the eye where it is at that
    // moment.
    auto eye = [&] { return movement->pitchRotator()->position(); };
    Frames(2);
    EXPECT_LT(glm::distance(bone->position(), eye()), 0.1f);
    // Turns the camera's forward axis into world space. An x above 0.9 means that it looks along
    // +x to within about 26 degrees.
    const glm::vec3 ahead = bone->rotation() * glm::vec3(0, 0, 1);
    EXPECT_GT(ahead.x, 0.9f);
    // 1.6 s is long enough for the one-second slide to be over, with the leaves at z = 1.35 and
    // -1.35.
    Seconds(0.5f + 1.1f);
    EXPECT_NEAR(left->position().z, 0.45f + 0.9f, 1e-3f);
    EXPECT_NEAR(right->position().z, -0.45f - 0.9f, 1e-3f);
    // Takes off the 1.6 s and the two frames that have already passed, and a further 0.1 s, so the
    // camera is read about 8.9 s into the 9 s clip, just before it ends.
    Seconds(9.0f - 1.6f - 2.0f / 60.0f - 0.1f);
    const glm::vec3 travelled = bone->position() - eye();
    EXPECT_NEAR(travelled.x, 16.0f - 10.6f, 0.1f);
    EXPECT_NEAR(travelled.z, 0.0f, 0.1f);
    EXPECT_GT(travelled.y, 0.8f);
    ASSERT_TRUE(RunUntil([&] { return !cinematic->cinematicRunning(); }, 15.0f));
    std::string log;
    // The lines are joined into one text so that a search covers the whole log, which is also
    // printed if a check fails.
    for (auto& line : engine::Log::StopCapture())
        log += line.text + "\n";
    EXPECT_NE(log.find("Cinematic 4 START"), std::string::npos) << log;
    EXPECT_NE(log.find("WON/GAMEOVER"), std::string::npos) << log;
}

// A catch at any step: at its start the sequence stops (sounds still due too) and the dialog
// closes; at its end the panel is idle and can be used again.
TEST_F(LabLockTest, ACatchCancelsTheSequenceAtAnyStep) {
    struct Case {
        const char* step;
        float at;
    };
    // Collected once for all cases, since a catch leaves the store alone here; with three members
    // each run is on its way to success.
    CollectN(3);
    // With the plug-in ending at 4.5 s, the catches come at 0.3, 2.5, 6, 9 and 11 s after use. 0.3
    // s is within the 1.2 s walk, and 2.5 s is past the walk and the turn, which end at 1.7 s.
    for (const Case c : {Case{"walk-in", 0.3f}, Case{"plug-in hold", 2.5f}, Case{"count", kPlugIn + 1.5f},
                         Case{"success hold", kPlugIn + 4.5f}, Case{"dialog", kPlugIn + 6.5f}}) {
        SCOPED_TRACE(c.step);
        BackToStart();
        lock->Interact(actor);
        Seconds(c.at);
        ASSERT_TRUE(lock->active());
        if (std::string(c.step) == "dialog") {
            ASSERT_NE(lock->modal(), nullptr);
        }
        // Kept before the catch because the lock lets go of its dialog at once. The dialog object
        // is still there until a later frame, so it can be asked whether it is closing.
        auto* modal = lock->modal();
        // The checks that follow run without stepping a frame, so the lock must stop its routines
        // while this event is being raised.
        caught->playerCaughtStartEvent.Invoke();
        EXPECT_FALSE(lock->plugInRunning());
        EXPECT_FALSE(lock->pauseInputRunning());
        EXPECT_FALSE(lock->finalRoutineRunning());
        EXPECT_EQ(lock->modal(), nullptr);
        if (modal) {
            EXPECT_TRUE(modal->isClosing());
        }
        Frames(3);
        // Nothing drives the caught player any more.
        EXPECT_FALSE(input->inputDisabled());
        // The start of the catch stops the sequence, and it is after this second event that the
        // panel must be back to idle.
        caught->playerCaughtEndEvent.Invoke();
        Frames(1);
        ExpectIdle();
        // Gives a closing dialog and anything else with a delay time to run out before the next
        // case begins.
        Seconds(3.0f);
    }
}

TEST_F(LabLockTest, APlayerWithoutItsBehavioursIsRefusedAndLogged) {
    engine::Object::Destroy(cinematic);
    // The removed behaviour must be gone before the lock looks for it, so a frame is stepped
    // first.
    Frames(1);
    auto* go = engine::GameObject::Create("SecondLock");
    auto* second = go->AddComponent<Interactable_LabLock>();
    Frames(1);
    engine::Log::StartCapture();
    // A refused use must leave no trace: the lock does not become active and its trigger events
    // are not used up.
    second->Interact(actor);
    const auto lines = engine::Log::StopCapture();
    EXPECT_FALSE(second->active());
    EXPECT_FALSE(second->gameEventsTriggered());
    // Stops the test on an empty log, since back() below needs at least one line.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().text.find("lacks a behaviour"), std::string::npos) << lines.back().text;
}

// Runs with fewer lamps than members, to check that the count never reaches past the end of the
// lamp list.
class LabLockFewLampsTest : public LabLockTest {
  protected:
    int lamps() const override { return 4; }
};

TEST_F(LabLockFewLampsTest, LightsTheLampsThereAre) {
    CollectN(6);
    lock->Interact(actor);
    // Six members take seven waits although there are only four lamps, because the length of the
    // count depends on the members. The success colour then fills the lamps that exist, and the
    // dialog still opens.
    Seconds(kPlugIn + lock->_waitTime * 7.0f + 0.1f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lock->lampColor(i), lock->_successColor) << i;
    ASSERT_TRUE(RunUntil([&] { return lock->modal() != nullptr; }, 2.5f));
}

}  // namespace
