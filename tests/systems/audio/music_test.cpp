// The house music: floor layers crossfade with the player's floor and step aside for the
// pursuit music, which starts with the sighting, fades after it and is cut by a catch's end.
#include "systems/audio/music.h"

#include <gtest/gtest.h>

#include "support/monster_house_fixture.h"

namespace {

using quarb_test::MonsterHouseTest;
using MS = Actor_MonsterAI::MonsterState;

// The tests share one small house: SetUp places the player on the ground floor and sets short fade
// lengths, so a fade is over within a second and can be counted in frames.
class MusicTest : public MonsterHouseTest {
  protected:
    void SetUp() override {
        MonsterHouseTest::SetUp();
        Build();
        MakePlayer({-8.0f, 0.0f, 3.0f});
        MakeMonster({7.0f, 0.0f, -2.0f});
        auto* go = engine::GameObject::Create("Music");
        // The object stays inactive until its fade lengths and layers are filled in, so activation
        // meets the finished configuration instead of an empty one.
        go->SetActive(false);
        music = go->AddComponent<Music>();
        music->_crossfadeLength = 1.0f;
        music->_pursuitFadeLength = 0.5f;
        // Each entry names a layer, the floors it plays on and its starting value. "Both" lists
        // floors 0 and 1, so a change of floor must leave it at full.
        music->_floorParameters = {
            {"Floor_Ground", {0}, 0.0f}, {"Floor_Upstairs", {1}, 0.0f}, {"Both", {0, 1}, 0.0f}};
        music->_ambienceParameters = {{"Creaks", {0}, 0.0f}};
        go->SetActive(true);
    }
    // The index follows the order of the list in SetUp: 0 is the ground layer, 1 upstairs, 2 the
    // one for both floors.
    float Layer(int i) const { return music->_floorParameters[static_cast<size_t>(i)].currentValue; }
    Music* music = nullptr;
};

TEST_F(MusicTest, FloorLayersFollowThePlayerAndFallWhilePursued) {
    struct Step {
        const char* name;
        glm::vec3 player;
        MS state;
        float seconds;
        float ground, upstairs, both;
    };
    // The steps build on each other. Half a second of the one-second crossfade gives 0.5, the next
    // second stops at 1, and going upstairs swaps the first two layers.
    const Step steps[] = {
        {"half way in on the ground", {-8.0f, 0.0f, 3.0f}, MS::Hidden, 0.5f, 0.5f, 0.0f, 0.5f},
        {"fully in", {-8.0f, 0.0f, 3.0f}, MS::Hidden, 1.0f, 1.0f, 0.0f, 1.0f},
        {"upstairs", {4.0f, 3.0f, 17.0f}, MS::Hidden, 1.0f, 0.0f, 1.0f, 1.0f},
        {"pursued", {4.0f, 3.0f, 17.0f}, MS::SawPlayer, 1.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const auto& s : steps) {
        PlacePlayer(s.player);
        if (brain->currentState() != s.state) brain->ChangeState(s.state);
        // Time is counted at 60 frames a second, so 0.5 s is 30 frames. The tolerance of 0.03
        // allows for nearly two frames of fading.
        Frames(static_cast<int>(s.seconds * 60.0f));
        EXPECT_NEAR(Layer(0), s.ground, 0.03f) << s.name;
        EXPECT_NEAR(Layer(1), s.upstairs, 0.03f) << s.name;
        EXPECT_NEAR(Layer(2), s.both, 0.03f) << s.name;
    }
}

TEST_F(MusicTest, PursuitMusicStartsOnSightingFadesAfterAPatrolAndIsCutAtACatchsEnd) {
    Frames(2);
    EXPECT_FALSE(music->pursuitMusicPlaying());
    brain->ChangeState(MS::SawPlayer);
    Frames(1);
    EXPECT_TRUE(music->pursuitMusicPlaying());
    EXPECT_FLOAT_EQ(music->pursuitMusicVolume(), 1.0f);
    // Looking around keeps it; patrolling fades it over the fade length.
    brain->ChangeState(MS::LookingAround);
    // Thirty frames last as long as the whole pursuit fade, so a fade wrongly begun here would
    // already have ended.
    Frames(30);
    EXPECT_TRUE(music->pursuitMusicPlaying());
    brain->ChangeState(MS::PatrollingToPoint);
    // Fifteen frames are 0.25 s, half of the 0.5 s fade. The 20 that follow make 35, past the 30
    // it needs.
    Frames(15);
    EXPECT_NEAR(music->pursuitMusicVolume(), 0.5f, 0.05f);
    Frames(20);
    EXPECT_FALSE(music->pursuitMusicPlaying());
    // A catch's end cuts it at once.
    brain->ChangeState(MS::Charging);
    Frames(1);
    ASSERT_TRUE(music->pursuitMusicPlaying());
    // No frame runs between this call and the check, so the cut has to happen inside the call.
    music->PlayerCaughtEndReceived();
    EXPECT_FALSE(music->pursuitMusicPlaying());
    EXPECT_TRUE(music->beingPursued()) << "the pursuit flag is the monster's to clear";
}

TEST_F(MusicTest, ACrossfadeOfNoLengthSwitchesAtOnce) {
    // A fade step worked out as frame time over length would divide by zero here; one frame must
    // still take the layer from 0 to 1.
    music->_crossfadeLength = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(Layer(0), 1.0f);
}

}  // namespace
