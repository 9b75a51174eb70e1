#pragma once
// The splash scene's logos, one after the other, then the main menu. A logo with a video that is
// not playing within 2 seconds shows as a still. `_touchesToSkip` touches leave at once.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/platform/video_player.h"

class LogoTrain : public engine::Behaviour {
    ENGINE_TYPE(LogoTrain, engine::Behaviour)
  public:
    static constexpr float kVideoStartLimit = 2.0f;

    std::vector<engine::Ref<engine::GameObject>> _logos;
    float _timeOnLogo = 2.0f;
    float _timeBetweenLogos = 0.5f;
    engine::Ref<engine::GameObject> _coverup;
    int _touchesToSkip = 2;

    int index() const { return _index; }
    bool leaving() const { return _leaving; }
    // Seconds the logos were set to stay in this process (their own waits, not the skips).
    static double logoWaitSeconds() { return _logoWaitSeconds; }
    static void Reset() { _logoWaitSeconds = 0.0; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void Serialize(engine::Archive& a) override;

  private:
    engine::Routine LogoRoutine();
    engine::Routine LeaveRoutine();
    void Leave();

    int _index = 0;
    int _touchCount = 0;
    bool _leaving = false;
    engine::Ref<engine::VideoPlayer> _player;
    engine::Coroutine _videoRoutine;
    static inline double _logoWaitSeconds = 0.0;
};
