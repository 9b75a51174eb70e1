// What the player may use: in reach, willing, nearest on the ray and not behind "Ground".
#include "actors/player/actor_interaction.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/player/actor_camera.h"
#include "player_fixture.h"
#include "world/interactables/highlight.h"

namespace {

// Counts its uses; `usable` is its answer to CanInteract.
class Probe : public Interactable {
    ENGINE_TYPE(Probe, Interactable)
  public:
    bool CanInteract(Actor*) override { return usable; }
    void Interact(Actor*) override { ++uses; }
    bool usable = true;
    int uses = 0;
};

// Sets up a player in free roam and records each interact event in `used`, so that a test can
// compare the events sent with the uses counted by the probes themselves.
class InteractionTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Floor();
        Spawn();
        FreeRoam();
        interaction = actor->GetBehaviour<Actor_Interaction>();
        ASSERT_NE(interaction, nullptr);
        interaction->interactEvent().AddListener(Orvak::Common::Utility::SecureEvent<Interactable*>::Bind(
            this, &used, [this](Interactable* i) { used.push_back(i); }));
        Frames(1);
    }
    // A 0.4 m box on "Interactable" straight ahead of the eye (the player faces +Z).
    Probe* Thing(const char* name, float z, float x = 0.0f) {
        // The height of 1.6 puts the box level with the eye. `z` is the centre, so the near face
        // lies 0.2 closer: a box at 1.2 begins at 1.0.
        auto* box = Box(name, {x, 1.6f, z}, {0.4f, 0.4f, 0.4f}, "Interactable", true);
        auto* probe = box->gameObject()->AddComponent<Probe>();
        box->gameObject()->AddComponent<Highlight>();
        return probe;
    }
    static bool Lit(Probe* p) { return p->GetComponent<Highlight>()->highlighted(); }
    void PressInteract() {
        // The frame between press and release lets the interaction see the button go down; the
        // release afterwards makes the next call a new press.
        system->interact.UpdateButton(true);
        Frames(1);
        system->interact.UpdateButton(false);
    }

    Actor_Interaction* interaction = nullptr;
    std::vector<Interactable*> used;
};

// Runs the choice of target as a table. In the second row the nearer box refuses, so the use
// passes on to the one at 2.0; in the third the ray meets boxes at 4.0 and 5.0, but both are
// beyond reach and nothing is used.
TEST_F(InteractionTest, ThePressUsesTheNearestHitInReachOnly) {
    struct Row {
        const char* what;
        float nearZ, farZ;
        bool nearUsable;
        int nearUses, farUses;
    };
    const Row rows[] = {
        {"both in reach: the nearer", 1.2f, 2.0f, true, 1, 0},
        {"the nearer, unwilling, is passed over", 1.2f, 2.0f, false, 0, 1},
        {"hit but out of reach", 4.0f, 5.0f, true, 0, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        // The rows share one fixture, so events from the previous row have to go before the count
        // is compared.
        used.clear();
        auto* nearer = Thing("Near", r.nearZ);
        auto* farther = Thing("Far", r.farZ);
        nearer->usable = r.nearUsable;
        // Gives the interaction a frame to take the new boxes into its range before the press.
        Frames(1);
        PressInteract();
        EXPECT_EQ(nearer->uses, r.nearUses);
        EXPECT_EQ(farther->uses, r.farUses);
        EXPECT_EQ(used.size(), static_cast<size_t>(r.nearUses + r.farUses)) << "one use, one event";
        engine::Object::Destroy(nearer->gameObject());
        engine::Object::Destroy(farther->gameObject());
        // Lets the destroyed boxes leave the scene, so that they cannot be hit in the next row.
        Frames(1);
    }
}

// The range and the highlights are brought up to date once a frame, not at the moment an answer
// changes. So the box stays lit right after it turns unwilling and goes dark one frame later.
TEST_F(InteractionTest, AnInteractableThatTurnsUnwillingLosesItsHighlightNextFrame) {
    auto* thing = Thing("Thing", 1.5f);
    Frames(1);
    EXPECT_TRUE(Lit(thing));
    ASSERT_EQ(interaction->objectsInRange().size(), 1u);
    thing->usable = false;
    EXPECT_TRUE(Lit(thing)) << "until the next frame";
    Frames(1);
    EXPECT_FALSE(Lit(thing));
    EXPECT_TRUE(interaction->objectsInRange().empty());
    PressInteract();
    EXPECT_EQ(thing->uses, 0);
}

TEST_F(InteractionTest, NothingBehindGroundIsUsedOtherLayersDoNotHide) {
    auto* thing = Thing("Thing", 2.0f);
    // The screen stands at 1.0, between the eye and the box at 2.0, and is wide enough to cover
    // it. The same object is tried on two layers, so the layer is the sole difference between the
    // two presses.
    auto* screen = Box("Screen", {0, 1.6f, 1.0f}, {2.0f, 2.0f, 0.05f}, "Default");
    Frames(1);
    PressInteract();
    EXPECT_EQ(thing->uses, 1) << "a wall on another layer does not block";
    screen->gameObject()->setLayer(engine::Layers::NameToLayer("Ground"));
    Frames(1);
    // Being in range and being usable are separate checks: the range ignores the wall, while the
    // press is stopped by it. The use count therefore stays at the 1 from the first press.
    EXPECT_TRUE(Lit(thing)) << "in reach, so highlighted through the wall";
    PressInteract();
    EXPECT_EQ(thing->uses, 1);
}

// The range holds interactables and not colliders, so a second collider on the same object must
// not add a second entry.
TEST_F(InteractionTest, TwoCollidersOneEntryAndCinematicsClearTheRange) {
    auto* thing = Thing("Thing", 1.5f);
    auto* extra = thing->gameObject()->AddComponent<engine::BoxCollider>();
    extra->setSize({0.6f, 0.2f, 0.6f});
    extra->setIsTrigger(true);
    Frames(1);
    EXPECT_EQ(interaction->objectsInRange().size(), 1u);
    // Leaving free roam must empty the range and also turn off the highlight, or the box would
    // stay lit through the cinematic.
    GameState::ChangeToGameplayState(GameState::GameplaySubstate::Cinematic);
    Frames(1);
    EXPECT_FALSE(Lit(thing));
    EXPECT_TRUE(interaction->objectsInRange().empty());
    FreeRoam();
    Frames(1);
    EXPECT_TRUE(Lit(thing)) << "the next free frame builds the range again";
}

TEST_F(InteractionTest, TapsAndPressesDoNothingOutsideFreeRoam) {
    auto* thing = Thing("Thing", 1.5f);
    Frames(1);
    for (auto sub : {GameState::GameplaySubstate::UIPause, GameState::GameplaySubstate::UINoPause}) {
        GameState::ChangeToGameplayState(sub);
        PressInteract();
        auto* cam = actor->GetBehaviour<Actor_Camera>()->gameCamera();
        // Calls the use directly with a ray along the view, past the button handling, to show that
        // the state is checked at this level too.
        interaction->PerformInteract(engine::Ray{cam->transform()->position(), cam->transform()->forward()});
    }
    EXPECT_EQ(thing->uses, 0);
    FreeRoam();
    auto* cam = actor->GetBehaviour<Actor_Camera>()->gameCamera();
    // Projects the box's centre to the screen, so the tap's ray leads back through the box
    // wherever the camera stands.
    const glm::vec2 centre = cam->WorldToScreenPoint(thing->transform()->position());
    interaction->TouchRaycastReceived(centre);
    EXPECT_EQ(thing->uses, 1) << "a tap through the screen point";
}

}  // namespace
