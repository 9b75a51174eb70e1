// Noises from the designer event: where they are made and how loud.
#include "ai/navigation/noise.h"

#include <limits>

#include "actors/framework/actor.h"
#include "actors/framework/actor_player.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "support/door_level_fixture.h"

namespace {

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

// Asks the base fixture to load assets, as the first test takes makeNoiseEvent from
// GameEventDatabase. Both tests read their result from heard(), which holds a position and a
// radius for each noise that got through.
class NoiseTest : public quarb_test::DoorLevelTest {
  protected:
    bool loadAssets() const override { return true; }
};

TEST_F(NoiseTest, TheDesignerEventMakesANoiseWhereItSays) {
    // Runs before the first Invoke and once for all the cases; each Invoke is then expected to
    // make exactly one noise.
    Noise::Initialize();
    auto* bell = engine::GameObject::Create("Bell");
    bell->transform()->setPosition({1, 2, 3});
    auto* player = engine::GameObject::Create("Player");
    player->transform()->setPosition({-4, 0, 1});
    auto* gone = engine::GameObject::Create("Gone");
    struct Case {
        const char* name;
        engine::Object* source;
        bool withPlayer;
        bool withRadius;
        glm::vec3 position;
        float radius;
    };
    const Case cases[] = {
        {"at the object", bell, true, true, {1, 2, 3}, 7.5f},
        {"its component stands for it", bell->transform(), true, true, {1, 2, 3}, 7.5f},
        {"without an object: the player", nullptr, true, true, {-4, 0, 1}, 7.5f},
        {"a destroyed object: the player", gone, true, true, {-4, 0, 1}, 7.5f},
        {"no player: the origin", nullptr, false, true, {0, 0, 0}, 7.5f},
        {"no radius", bell, true, false, {1, 2, 3}, 0.0f},
    };
    // The table already holds this pointer, so the fourth case passes a source that is destroyed
    // but not null. It still goes through PutObject, unlike the cases with nullptr, which leave
    // the key out.
    engine::Object::Destroy(gone);
    for (const auto& c : cases) {
        // Without this the noises of earlier cases would add up, and the size check of 1 would
        // fail from the second case on.
        heard().clear();
        Actor_Player::player = c.withPlayer ? player->AddComponent<Actor>() : nullptr;
        GameEventInfo info;
        if (c.source) info.PutObject("PositionObject", c.source);
        if (c.withRadius) info.PutFloat("Radius", 7.5f);
        GameEventManager::Invoke(GameEventDatabase::instance()->makeNoiseEvent.get(), info);
        ASSERT_EQ(heard().size(), 1u) << c.name;
        EXPECT_EQ(heard()[0].position, c.position) << c.name;
        EXPECT_EQ(heard()[0].radius, c.radius) << c.name;
    }
}

// A NaN in the position and an infinite radius are each refused with one log line. The finite call
// after them shows that a refusal does not block later noises.
TEST_F(NoiseTest, ANoiseThatIsNotFiniteIsDropped) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    engine::Log::StartCapture();
    Noise::MakeNoise({nan, 0, 0}, 2.5f);
    Noise::MakeNoise({0, 0, 0}, inf);
    Noise::MakeNoise({0, 0, 0}, 2.5f);
    EXPECT_EQ(engine::Log::CapturedCount("is dropped"), 2);
    engine::Log::StopCapture();
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_EQ(heard()[0].radius, 2.5f);
}

}  // namespace
