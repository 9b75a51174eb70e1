/*
 * Carries noises from whoever makes them to whoever listens. A designer's game event reaches
 * `NoiseReceived`, which works out a place and radius and calls `MakeNoise`, the same entry that
 * code uses directly. Both events are static, so their listeners last until `Reset`.
 */
#include "ai/navigation/noise.h"

#include <cmath>

#include "actors/framework/actor_player.h"
#include "common/game_events/game_event_database.h"
#include "common/game_events/game_event_info.h"
#include "common/game_events/game_event_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/startup_hooks.h"

using Orvak::Common::GameEvents::GameEventDatabase;
using Orvak::Common::GameEvents::GameEventInfo;
using Orvak::Common::GameEvents::GameEventManager;

namespace {
const engine::StartupHookRegistrar g_hook(engine::StartupPhase::AfterFirstScene, "Noise", &Noise::Initialize);
const engine::StaticResetRegistrar g_reset("Noise", &Noise::Reset);
}  // namespace

void Noise::MakeNoise(const glm::vec3& position, float radius) {
    // One NaN would spread into any distance worked out from it, so the noise is stopped before a
    // listener sees it. A finite radius passes unchanged, even 0 or less.
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z) ||
        !std::isfinite(radius)) {
        engine::Log::Warning("Noise: a noise at ({}, {}, {}) with radius {} is dropped", position.x,
                             position.y, position.z, radius);
        return;
    }
    _noiseEvent.Invoke(position, radius);
}

void Noise::Initialize() {
    // Without a database or this event nothing is subscribed, and noises made directly in code
    // still go out.
    if (auto* db = GameEventDatabase::instance(); db && db->makeNoiseEvent)
        GameEventManager::AddListener(db->makeNoiseEvent.get(), &Noise::NoiseReceived);
}

void Noise::NoiseReceived(const GameEventInfo& info) {
    glm::vec3 position(0.0f);
    if (auto* source = info.GetObject<engine::GameObject>("PositionObject"))
        position = source->transform()->position();
    else if (Actor* player = Actor_Player::player.get())
        position = player->transform()->position();
    // Goes through `MakeNoise` and not straight to the event, so a designer's values meet the same
    // finite check.
    MakeNoise(position, info.GetFloat("Radius"));
}

void Noise::Reset() {
    // Static events outlive the objects that subscribed, so listeners are dropped here and not
    // carried into the next run.
    _noiseEvent.RemoveAllListeners();
    _wakeMonsterEvent.RemoveAllListeners();
}
