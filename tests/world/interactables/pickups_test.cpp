// The pickups that come out of furniture: notes open the popup of their number, cupcakes go to
// the inventory and splat on hard landings, coin bursts scale with the coins, and a one-time
// reward stays found.
#include <memory>

#include <glm/geometric.hpp>

#include "actors/player/player_fixture.h"
#include "common/game_events/game_event_data.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/asset_database.h"
#include "engine/core/log.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/storage/player_prefs.h"
#include "systems/profile/save_info.h"
#include "world/interactables/coin_emission.h"
#include "world/interactables/cupcakes.h"
#include "world/interactables/interactable_cupcake.h"
#include "world/interactables/interactable_note.h"
#include "world/interactables/interactable_searchable.h"
#include "world/interactables/one_time_reward.h"

namespace {

using Orvak::Common::GameEvents::GameEvent;
using Orvak::Common::GameEvents::GameEventData;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;
using Orvak::Common::GameEvents::GameEventTrigger;

// Each test starts with a floor, a spawned player and one event asset. The listener appends the
// event's "Which" value to `opened`, so that list shows which triggers fired, how often and in
// what order.
class PickupsTest : public quarb_test::PlayerFixture {
  protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        Floor();
        Spawn();
        // `Add` takes over the unique_ptr, so `popup` is a plain pointer to an object the fixture
        // does not own.
        popup = static_cast<GameEventData*>(
            eng().assets().Add(std::make_unique<GameEventData>(), "assets/test/note_popup.json"));
        GameEventManager::AddListener(popup,
                                      GameEvent::Bind(this, &opened, [this](const GameEventInfo& info) {
                                          opened.push_back(info.GetInt("Which"));
                                      }));
    }
    // A trigger list whose trigger k reports `base + k`.
    std::vector<GameEventTrigger> Triggers(int count, int base) {
        // All triggers share one event and differ only in their number: `Triggers(5, 10)` reports
        // 10 to 14, and a count of 0 gives an empty list.
        std::vector<GameEventTrigger> list;
        for (int k = 0; k < count; ++k) {
            GameEventTrigger t;
            t.gameEventData = popup;
            t.ints = {{"Which", base + k}};
            list.push_back(t);
        }
        return list;
    }

    GameEventData* popup = nullptr;
    std::vector<int> opened;
};

// `opens` is the "Which" value expected from one reading, not an index into a list.
struct NoteCase {
    HiddenMessageType type;
    int number;
    int jokeTriggers;
    int opens;  // -1: nothing
};

class NoteTest : public PickupsTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(NoteTest, OpensTheTriggerOfItsTypeAndNumber) {
    auto* note = engine::GameObject::Create("Note")->AddComponent<Interactable_Note>();
    note->_messageType = GetParam().type;
    note->_solutionRefNumber = GetParam().number;
    // The bases 0, 10 and 20 keep the three lists apart, so one number tells both the list and the
    // index: 14 can only be entry 4 of the symbol list.
    note->_pinCodeNotePopupTriggers = Triggers(5, 0);
    note->_symbolNotePopupTriggers = Triggers(5, 10);
    note->_jokeNotePopupTriggers = Triggers(GetParam().jokeTriggers, 20);
    engine::Log::StartCapture();
    note->Interact(actor);
    // The second reading checks that a note is not used up: the expected list holds the same
    // number twice.
    note->Interact(actor);  // read again
    const bool logged = engine::Log::CapturedContains("the note opens nothing");
    engine::Log::StopCapture();
    if (GetParam().opens < 0) {
        EXPECT_TRUE(opened.empty());
        EXPECT_TRUE(logged);
    } else {
        EXPECT_EQ(opened, (std::vector<int>{GetParam().opens, GetParam().opens}));
        EXPECT_FALSE(logged);
    }
}

// The failing rows cover an index one past the end (5 of five triggers), a negative index and an
// empty joke list. The joke row has number 3 but a single trigger and still expects 20, so a
// joke's number is not held to the length of its list.
INSTANTIATE_TEST_SUITE_P(Notes, NoteTest,
                         ::testing::Values(NoteCase{HiddenMessageType::pinCode, 2, 1, 2},
                                           NoteCase{HiddenMessageType::symbol, 4, 1, 14},
                                           NoteCase{HiddenMessageType::joke, 3, 1, 20},
                                           NoteCase{HiddenMessageType::pinCode, 5, 1, -1},
                                           NoteCase{HiddenMessageType::symbol, -1, 1, -1},
                                           NoteCase{HiddenMessageType::joke, 0, 0, -1}));

struct SplatCase {
    float speed;
    bool splats;
    float volume;
};

class SplatTest : public PickupsTest, public ::testing::WithParamInterface<SplatCase> {};

TEST_P(SplatTest, OnlyAHitAboveOneMetrePerSecondSplats) {
    // The template's one object is named "Splat", so finding that name in the scene afterwards
    // shows that the effect was made.
    eng().assets().AddTemplate("templates/test/Splat.json",
                               engine::Json::parse(R"({"objects": [{"id": 1, "name": "Splat"}]})"));
    auto* cupcake = engine::GameObject::Create("Cupcake")->AddComponent<Interactable_Cupcake>();
    cupcake->_fxPrefab = static_cast<engine::Template*>(eng().assets().Find("templates/test/Splat.json"));
    engine::Collision hit;
    hit.relativeVelocity = {0.0f, -GetParam().speed, 0.0f};
    cupcake->OnCollisionEnter(hit);
    EXPECT_EQ(engine::GameObject::Find("Splat") != nullptr, GetParam().splats);
    // The expected volumes lie on the line (speed - 1) * 0.1875: 3 m/s gives 2 * 0.1875 = 0.375,
    // and 7 m/s gives 1.125, so the result is not capped at 1.
    EXPECT_NEAR(Interactable_Cupcake::SplatVolume(GetParam().speed), GetParam().volume, 1e-6f);
}

// The first row sits exactly on the threshold: a hit at 1 m/s must not splat, so the comparison
// has to be strict.
INSTANTIATE_TEST_SUITE_P(Speeds, SplatTest,
                         ::testing::Values(SplatCase{1.0f, false, 0.0f}, SplatCase{3.0f, true, 0.375f},
                                           SplatCase{5.0f, true, 0.75f}, SplatCase{7.0f, true, 1.125f}));

TEST_F(PickupsTest, AFallingCupcakeReportsItsImpactSpeedFromThePhysics) {
    auto* go = engine::GameObject::Create("Cupcake");
    // The centre starts at 0.5 m and the radius is 0.1 m, which leaves 0.4 m to fall; sqrt(2 *
    // 9.81 * 0.4) is about 2.8. The tolerance of 0.4 further down leaves room for the physics
    // stepping.
    go->transform()->setPosition({3, 0.5f, 3});  // 0.4 m of fall to the floor: about 2.8 m/s
    go->AddComponent<engine::SphereCollider>()->setRadius(0.1f);
    auto* body = go->AddComponent<engine::Rigidbody>();
    auto* cupcake = go->AddComponent<Interactable_Cupcake>();
    cupcake->_rigidbody = body;
    engine::Log::StartCapture();
    Frames(40);
    bool seen = false;
    for (auto& line : engine::Log::Captured())
        if (auto at = line.text.find("rel. vel. : "); at != std::string::npos) {
            // The searched text is 12 characters long, so the number starts at `at + 12`; `stof`
            // stops at the first character that is not part of it.
            const float speed = std::stof(line.text.substr(at + 12));
            EXPECT_NEAR(speed, 2.8f, 0.4f);
            seen = true;
            // Only the first impact counts, as a later bounce would report a lower speed.
            break;
        }
    engine::Log::StopCapture();
    // Without this check the test would pass when no impact was logged at all.
    EXPECT_TRUE(seen);
}

TEST_F(PickupsTest, CupcakesKnowTheLiveOnesAndTakingOneStoresIt) {
    auto* a = engine::GameObject::Create("A")->AddComponent<Interactable_Cupcake>();
    auto* b = engine::GameObject::Create("B")->AddComponent<Interactable_Cupcake>();
    // A frame runs before each look at the list, so that what the components do on their first
    // update, or after being taken, has happened.
    Frames(1);
    EXPECT_EQ(Cupcakes::cupcakesInWorld(), (std::vector<Interactable_Cupcake*>{a, b}));
    a->Interact(actor);
    Frames(1);
    EXPECT_EQ(Cupcakes::cupcakesInWorld(), (std::vector<Interactable_Cupcake*>{b}));
}

TEST_F(PickupsTest, TheCoinBurstScalesWithTheCoinsUnclamped) {
    // A default-made `CoinEmission` is enough here. From 2 to 8 coins the burst grows by 20 over 6
    // coins; 3 more coins add 10, so 11 coins give 35 rather than stopping at 25.
    CoinEmission e;
    EXPECT_FLOAT_EQ(e.EmissionFor(2), 5.0f);
    EXPECT_FLOAT_EQ(e.EmissionFor(8), 25.0f);
    EXPECT_FLOAT_EQ(e.EmissionFor(11), 35.0f);
}

TEST_F(PickupsTest, AOneTimeRewardFoundOnceIsHiddenInTheNextRun) {
    // The preferences are opened in memory before `SaveInfo` loads, so the test starts without
    // secrets from a stored profile.
    engine::PlayerPrefs::OpenInMemory();
    SaveInfo::Initialize();
    SaveInfo::Load();
    // Both runs build their pair here with the same `_secretID`, the one thing that ties the
    // second reward to the first.
    auto makeReward = [&] {
        auto* box = engine::GameObject::Create("RewardBox")->AddComponent<Interactable_Searchable>();
        auto* reward = engine::GameObject::Create("Reward")->AddComponent<OneTimeReward>();
        reward->_rewardObject = box;
        reward->_secretID = "secret_box";
        return std::make_pair(box, reward);
    };
    auto [box, reward] = makeReward();
    // The reward needs this frame to hook itself to the box; the search below is then what marks
    // the secret as found.
    Frames(1);
    EXPECT_TRUE(box->gameObject()->activeSelf());
    box->Interact(actor);
    EXPECT_TRUE(SaveInfo::GetSecretStatus("secret_box"));
    // The first pair is removed and `SaveInfo` is left as it is, so the second pair can learn of
    // the find only from there.
    engine::Object::Destroy(box->gameObject());
    engine::Object::Destroy(reward->gameObject());
    Frames(1);
    auto [again, nextReward] = makeReward();
    Frames(1);
    EXPECT_TRUE(nextReward->hasRewarded());
    EXPECT_FALSE(again->gameObject()->activeSelf());
    // A reward that was already found must not listen to its box again, so the fresh box has no
    // registrations.
    EXPECT_EQ(again->interactedEvent.registrationCount(), 0u);
}

TEST_F(PickupsTest, AOneTimeRewardWithoutItsObjectSavesNothing) {
    engine::PlayerPrefs::OpenInMemory();
    SaveInfo::Initialize();
    SaveInfo::Load();
    auto* reward = engine::GameObject::Create("Reward")->AddComponent<OneTimeReward>();
    reward->_secretID = "secret_none";
    // The capture starts before the frame in which the reward reports its missing object; started
    // later, it would miss the message.
    engine::Log::StartCapture();
    Frames(1);
    EXPECT_TRUE(engine::Log::CapturedContains("_rewardObject: not set"));
    engine::Log::StopCapture();
    EXPECT_FALSE(SaveInfo::GetSecretStatus("secret_none"));
}

}  // namespace
