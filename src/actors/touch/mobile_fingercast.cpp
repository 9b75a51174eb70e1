/*
 * Tracks each finger that began inside the area together with how long it has been held, and
 * decides at the lift whether that counts as a tap. EvaluateInput adds, ages and removes the
 * entries in one pass over the touches, without calling the base version. ResetInput empties the
 * same list.
 */
#include "actors/touch/mobile_fingercast.h"

#include <algorithm>

#include "engine/core/archive.h"
#include "engine/core/time.h"
#include "engine/core/type_registry.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"

ENGINE_REGISTER_TYPE(Mobile_Fingercast);

void Mobile_Fingercast::Serialize(engine::Archive& a) {
    Super::Serialize(a);
    a("_timeThreshold", _timeThreshold);
}

bool Mobile_Fingercast::CanAcceptInput() {
    return GameState::gameState == GameState::State::Gameplay &&
           GameState::gameplaySubstate == GameState::GameplaySubstate::FreeRoam &&
           MobileControl::CanAcceptInput();
}

void Mobile_Fingercast::EvaluateInput() {
    using engine::TouchPhase;
    auto tracked = [this](int id) {
        return std::any_of(_touchOverTimes.begin(), _touchOverTimes.end(),
                           [id](const TouchOverTime& e) { return e.touchID == id; });
    };
    const float dt = engine::Time::deltaTime();
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
        const engine::Touch t = engine::Input::GetTouch(i);
        // A finger another control took (a button inside the area) is no tap.
        if (FingerIDInUse(t.fingerId)) {
            // Forgetting the finger here means that it stays out even if the other control lets go
            // before the lift.
            std::erase_if(_touchOverTimes, [&](const TouchOverTime& e) { return e.touchID == t.fingerId; });
            continue;
        }
        switch (t.phase) {
            case TouchPhase::Began:
                // One entry per finger id keeps a single lift from raising the event twice.
                if (!tracked(t.fingerId) && Contains(t.position))
                    _touchOverTimes.push_back({t.fingerId, 0.0f});
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // This reads the held time, so it must come before the erase. A finger held for
                // 0.15 s passes the default threshold of 0.2, one held for 0.25 s does not. A
                // finger that slid in from outside has no entry and matches nothing.
                for (auto it = _touchOverTimes.rbegin(); it != _touchOverTimes.rend(); ++it)
                    if (it->touchID == t.fingerId && t.phase == TouchPhase::Ended &&
                        it->timeTouching < _timeThreshold)
                        raycastEvent.Invoke(t.position);
                std::erase_if(_touchOverTimes,
                              [&](const TouchOverTime& e) { return e.touchID == t.fingerId; });
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                // Each entry ages once per frame, by its own finger only.
                for (auto& e : _touchOverTimes)
                    if (e.touchID == t.fingerId)
                        e.timeTouching = engine::Mathf::MoveTowards(e.timeTouching, 100.0f, dt);
                break;
        }
    }
}

void Mobile_Fingercast::ResetInput() {
    MobileControl::ResetInput();
    _touchOverTimes.clear();
}
